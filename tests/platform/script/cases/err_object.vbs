' Err.Raise and the Err object's fields as the language keeps them.
On Error Resume Next
Err.Raise 70000
MsgBox Err.Number                      ' expect: 5
Err.Clear
Err.Raise 1000, "First", "First text", "help.chm", 42
Err.Raise 1001
MsgBox Err.Number & " " & Err.Source & " " & Err.Description ' expect: 1001 First First text
MsgBox Err.HelpFile & " " & Err.HelpContext ' expect: help.chm 42
x = 1 / 0
MsgBox Err.Number & " [" & Err.HelpFile & "] " & Err.HelpContext ' expect: 11 [] 0
Err.Clear
Err.Raise &H8007000E&
MsgBox Err.Number & " " & Err.Description ' expect: 7 Out of memory
Err.Clear
Err.Raise &H80070057&
MsgBox Err.Number                      ' expect: 5
Err.Clear
Err.Raise &H800A000B&
MsgBox Err.Number & " " & Err.Description ' expect: 11 Division by zero
Err.Clear
Err.Raise vbObjectError + 513, "Mine", "Own error"
MsgBox (Err.Number = vbObjectError + 513) & " " & Err.Description ' expect: True Own error
