' Round gives a Boolean back; Join refuses Null (94), an object (438) and a Null element (13);
' a RegExp.Replace replacement that is not text is turned into text as a method argument is.
MsgBox TypeName(Round(True))     ' expect: Boolean
MsgBox Round(True)               ' expect: True
MsgBox Round(False, 1)           ' expect: False
MsgBox TypeName(Round(2.5))      ' expect: Double
MsgBox TypeName(Int(True))       ' expect: Integer
On Error Resume Next
x = Join(Null)
MsgBox Err.Number                ' expect: 94
Err.Clear
Set o = New RegExp
x = Join(o)
MsgBox Err.Number                ' expect: 438
Err.Clear
x = Join(Array(1, Null))
MsgBox Err.Number                ' expect: 13
Err.Clear
MsgBox Join(Array(1, "b", True), "-") ' expect: 1-b-True
MsgBox Err.Number                ' expect: 0
On Error GoTo 0
Set re = New RegExp
re.Pattern = "a"
MsgBox re.Replace("banana", True)  ' expect: b-1nana
MsgBox re.Replace("banana", False) ' expect: b0nana
MsgBox re.Replace("banana", 5)     ' expect: b5nana
MsgBox re.Replace("banana", "x")   ' expect: bxnana
