' A built-in called as a statement runs and raises as it does when its value is used.
On Error Resume Next
Call Right("test", -1)
MsgBox Err.Number                ' expect: 5
Err.Clear
Right "test", -1
MsgBox Err.Number                ' expect: 5
Err.Clear
CStr(Null)
MsgBox Err.Number                ' expect: 94
Err.Clear
Call CStr(Null)
MsgBox Err.Number                ' expect: 94
Err.Clear
CLng "many"
MsgBox Err.Number                ' expect: 13
Err.Clear
' Without an error nothing is raised.
Call Right("test", 2)
CStr(1)
MsgBox Err.Number                ' expect: 0
On Error GoTo 0
CStr(Null)
MsgBox "not shown"
' expect: error 94 line 23
