' On Error Resume Next, the Err object and Raise.
On Error Resume Next
x = 1 / 0
MsgBox Err.Number        ' expect: 11
MsgBox Err.Description   ' expect: Division by zero
Err.Clear
MsgBox Err.Number        ' expect: 0
Err.Raise 5
MsgBox Err.Number        ' expect: 5
MsgBox Err.Description   ' expect: Invalid procedure call or argument
Err.Raise 1000, "MySource", "Custom text"
MsgBox Err.Number & " " & Err.Source & " " & Err.Description ' expect: 1000 MySource Custom text
Sub Fails()
    MsgBox "before"
    y = CInt("abc")
    MsgBox "not reached"
End Sub
Err.Clear
Fails
' expect: before
MsgBox Err.Number        ' expect: 13
Err.Clear
If CInt("bad") = 1 Then MsgBox "entered"
' expect: entered
Sub Handles()
    On Error Resume Next
    z = 1 / 0
    MsgBox "handled " & Err.Number
End Sub
On Error GoTo 0
MsgBox Err.Number        ' expect: 0
Handles
' expect: handled 11
On Error Resume Next
Dim q(1)
q(5) = 1
MsgBox Err.Number        ' expect: 9
Err.Clear
Add1 1, 2
MsgBox Err.Number        ' expect: 450
Sub Add1(a)
End Sub
Err.Clear
nothingHere.Foo
MsgBox Err.Number        ' expect: 424
Err.Clear
Err.Foo
MsgBox Err.Number        ' expect: 438
Err.Clear
NoSuchSub 1
MsgBox Err.Number        ' expect: 13
Err.Clear
MsgBox CInt(40000)
MsgBox Err.Number        ' expect: 6
Err.Clear
Const Fixed = 3
Fixed = 4
MsgBox Err.Number & " " & Fixed ' expect: 501 3
Err.Clear
w = Sqr(-1)
MsgBox Err.Number        ' expect: 5
Err.Clear
w = "a" * 2
MsgBox Err.Number        ' expect: 13
MsgBox Err              ' expect: 13
With Err
    .Number = 42
    .Description = "set via with"
    MsgBox .Number & " " & .Description
End With
' expect: 42 set via with
On Error GoTo 0
x = 1 / 0
' expect: error 11 line 73
