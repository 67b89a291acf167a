' Functions this engine leaves out answer a clear run-time error.
On Error Resume Next
Set d = CreateObject("Some.Class")
MsgBox Err.Number & " " & Err.Description   ' expect: 429 ActiveX component can't create object
Err.Clear
Execute "x = 1"
MsgBox Err.Number                           ' expect: 445
Err.Clear
ExecuteGlobal "x = 1"
MsgBox Err.Number                           ' expect: 445
Err.Clear
y = Eval("1 + 1")
MsgBox Err.Number                           ' expect: 445
Err.Clear
Set g = GetObject("x")
MsgBox Err.Number                           ' expect: 429
