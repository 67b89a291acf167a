' What page authors met in the third round, against the language's reference.
' A procedure defined more than once in one text: every call, also one before the definitions,
' runs the last one (a Sub may be followed by a Function of the same name).
MsgBox Pick(1)                                   ' expect: third ran 1
Pick 2                                           ' expect: third ran 2
Call Pick(3)                                     ' expect: third ran 3
Function Pick(n)
    MsgBox "first " & n
End Function
Sub Pick(n)
    MsgBox "second " & n
End Sub
Function Pick(n)
    Pick = "third ran " & n
    If n > 1 Then MsgBox Pick
End Function
' A statement may follow a Case list on its line, with or without a colon.
Function Kind(v)
    Select Case v
    Case 1  Kind = "one"
    Case 2, 3 Kind = "two or three" : Kind = Kind & "!"
    Case 4: Kind = "four"
    Case "x" If v = "x" Then Kind = "ex"
    Case Else Kind = "other"
    End Select
End Function
MsgBox Kind(1) & "|" & Kind(3) & "|" & Kind(4) & "|" & Kind("x") & "|" & Kind(9)   ' expect: one|two or three!|four|ex|other
For Each v In Array(1, 7)
    Select Case v
    Case 1  x = 200
    Case Else x = 500
    End Select
    MsgBox x
Next
' expect: 200
' expect: 500
' CDate reads a whole number's text as that day number, a Date; IsDate does not take it for a
' date. A text with a dot is a time for both.
For Each t In Array("1", "45000", "-1", "4", "12.25")
    d = CDate(t)
    MsgBox t & ": " & d & " " & VarType(d) & " " & IsDate(t)
Next
' expect: 1: 12/31/1899 7 False
' expect: 45000: 3/15/2023 7 False
' expect: -1: 12/29/1899 7 False
' expect: 4: 1/3/1900 7 False
' expect: 12.25: 12:25:00 PM 7 True
On Error Resume Next
For Each t In Array(" 45000 ", "+2", "1,000", "2.5e3", "99999999")
    Err.Clear
    r = "error"
    r = CDate(t)
    MsgBox t & ": " & r & " " & Err.Number
Next
' expect:  45000 : 3/15/2023 0
' expect: +2: 1/1/1900 0
' expect: 1,000: error 13
' expect: 2.5e3: error 13
' expect: 99999999: error 6
On Error GoTo 0
' The capital of y with diaeresis lies past Latin-1; the letters change case both ways.
MsgBox AscW(UCase(ChrW(255))) & " " & AscW(LCase(ChrW(376))) & " " & (UCase(ChrW(255)) = ChrW(376)) ' expect: 376 255 True
MsgBox (UCase("x" & ChrW(255)) = "X" & ChrW(376)) & " " & StrComp(ChrW(255), ChrW(376), vbTextCompare) ' expect: True 0
