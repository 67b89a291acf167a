' Under On Error Resume Next an error in a statement's header resumes into the statement: the
' loops Do While, Do Until and While run their body, For runs it once with the counter unchanged
' and leaves with error 92, For Each runs it once and leaves with 451, a failing Case takes its
' branch and With runs its body. Without On Error Resume Next the error ends the statement.
Dim calls, ran, x, e
Function Fails()
    Err.Raise 11
End Function
' Fails on its first call, then answers False.
Function FailsOnce()
    calls = calls + 1
    If calls = 1 Then Err.Raise 11
    FailsOnce = False
End Function

On Error Resume Next
calls = 0 : ran = 0
Do While FailsOnce()
    ran = ran + 1
Loop
MsgBox "Do While " & ran & " " & Err.Number      ' expect: Do While 1 11
Err.Clear : ran = 0
Do Until Fails()
    ran = ran + 1
    If ran = 3 Then Exit Do
Loop
MsgBox "Do Until " & ran & " " & Err.Number      ' expect: Do Until 3 11
Err.Clear : calls = 0 : ran = 0
While FailsOnce()
    ran = ran + 1
Wend
MsgBox "While " & ran & " " & Err.Number         ' expect: While 1 11
Err.Clear : x = "unchanged" : ran = 0
For x = Fails() To 100
    ran = ran + 1
Next
MsgBox "For " & ran & " " & x & " " & Err.Number ' expect: For 1 unchanged 92
Err.Clear : x = "unchanged" : ran = 0
For x = 1 To Fails()
    ran = ran + 1
Next
MsgBox "To " & ran & " " & x & " " & Err.Number  ' expect: To 1 unchanged 92
Err.Clear : x = "unchanged" : ran = 0
For x = 1 To 10 Step Fails()
    ran = ran + 1
Next
MsgBox "Step " & ran & " " & x & " " & Err.Number ' expect: Step 1 unchanged 92
Err.Clear : x = "unchanged" : ran = 0
For x = Fails() To 100
    ran = ran + 1
    Exit For
Next
MsgBox "Exit For " & ran & " " & Err.Number      ' expect: Exit For 1 11
Err.Clear : e = "unchanged" : ran = 0
For Each e In Fails()
    ran = ran + 1
Next
MsgBox "For Each " & ran & " " & e & " " & Err.Number ' expect: For Each 1 unchanged 451
Err.Clear
Select Case 3
Case 1: MsgBox "one"
Case Fails(): MsgBox "failing Case taken"        ' expect: failing Case taken
Case 3: MsgBox "three"
End Select
MsgBox "Case " & Err.Number                      ' expect: Case 11
Err.Clear : ran = 0
With Fails()
    ran = ran + 1
End With
MsgBox "With " & ran & " " & Err.Number          ' expect: With 1 11
' Loop While: a failing condition goes on after the loop.
Err.Clear : ran = 0
Do
    ran = ran + 1
Loop While Fails()
MsgBox "Loop While " & ran & " " & Err.Number    ' expect: Loop While 1 11

' Without On Error Resume Next the header's error leaves the statement (here: the Sub) at once.
Sub DoWhileWithoutResume()
    Do While Fails()
        ran = ran + 1
    Loop
    ran = ran + 100
End Sub
Sub ForWithoutResume()
    For x = Fails() To 100
        ran = ran + 1
    Next
    ran = ran + 100
End Sub
Sub ForEachWithoutResume()
    For Each e In Fails()
        ran = ran + 1
    Next
    ran = ran + 100
End Sub
Sub CaseWithoutResume()
    Select Case 3
    Case Fails(): ran = ran + 1
    Case 3: ran = ran + 10
    End Select
    ran = ran + 100
End Sub
Sub WithWithoutResume()
    With Fails()
        ran = ran + 1
    End With
    ran = ran + 100
End Sub
Err.Clear : ran = 0 : DoWhileWithoutResume
MsgBox "no resume Do While " & ran & " " & Err.Number ' expect: no resume Do While 0 11
Err.Clear : ran = 0 : ForWithoutResume
MsgBox "no resume For " & ran & " " & Err.Number      ' expect: no resume For 0 11
Err.Clear : ran = 0 : ForEachWithoutResume
MsgBox "no resume For Each " & ran & " " & Err.Number ' expect: no resume For Each 0 11
Err.Clear : ran = 0 : CaseWithoutResume
MsgBox "no resume Case " & ran & " " & Err.Number     ' expect: no resume Case 0 11
Err.Clear : ran = 0 : WithWithoutResume
MsgBox "no resume With " & ran & " " & Err.Number     ' expect: no resume With 0 11
