' Objects: Set, Nothing, Is, default properties, member chains, With, For Each over a collection.
Bag.Value = 5
MsgBox Bag.Value            ' expect: 5
MsgBox Bag                  ' expect: 5
x = Bag
MsgBox TypeName(x)          ' expect: Integer
Set y = Bag
MsgBox TypeName(y)          ' expect: Bag
MsgBox y Is Bag             ' expect: True
Bag.Add "a" : Bag.Add "b"
Bag.Add 3
MsgBox Bag.Count            ' expect: 3
MsgBox Bag.Item(1)          ' expect: b
Bag.Item(1) = "B"
MsgBox Bag.Item(1)          ' expect: B
For Each e In Bag : s = s & e : Next
MsgBox s                    ' expect: aB3
MsgBox Bag.Self.Self.Count  ' expect: 3
With Bag.Self
    .Value = 7
    MsgBox .Value
End With
' expect: 7
Set n = Nothing
MsgBox n Is Nothing         ' expect: True
MsgBox IsObject(n)          ' expect: True
MsgBox TypeName(n)          ' expect: Nothing
Set z = Bag.Make()
z.Value = 1
MsgBox z Is Bag             ' expect: False
MsgBox z + Bag              ' expect: 8
Function Wrap(o)
    Set Wrap = o.Self
End Function
MsgBox Wrap(z) Is z         ' expect: True
On Error Resume Next
n.Value = 1
MsgBox Err.Number           ' expect: 91
Err.Clear
Set q = 5
MsgBox Err.Number           ' expect: 424
Err.Clear
Bag.Missing
MsgBox Err.Number           ' expect: 438
Err.Clear
MsgBox Bag.Item(9)
MsgBox Err.Number           ' expect: 9
