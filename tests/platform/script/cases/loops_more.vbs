' More loop and selection forms.
For x = 0 To 1 Step 0.25 : s = s & x & " " : Next
MsgBox Trim(s)              ' expect: 0 0.25 0.5 0.75 1
For i = 1 To 10
    If i = 3 Then i = 8
    t = t & i
Next
MsgBox t                    ' expect: 128910
MsgBox TypeName(i)          ' expect: Integer
Do
    For j = 1 To 5
        If j = 3 Then Exit Do
    Next
Loop
MsgBox j                    ' expect: 3
For Each w In Array("x", "y", "z")
    If w = "y" Then Exit For
    u = u & w
Next
MsgBox u                    ' expect: x
Select Case "b"
    Case "a"
        MsgBox "a"
    Case "B", "b"
        MsgBox "matched b"
End Select
' expect: matched b
Select Case 5
    Case -1, -5
        MsgBox "negative"
End Select
k = 0
While k < 3
    k = k + 1
    If k = 2 Then
        MsgBox "two"
    End If
Wend
' expect: two
MsgBox k                    ' expect: 3
For n = 3 To 1 : MsgBox "never" : Next
For n = 1 To 3 Step -1 : MsgBox "never" : Next
For big = 32766 To 32768 : v = big : Next
MsgBox TypeName(v) & " " & v ' expect: Long 32768
