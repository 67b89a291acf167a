' If, Select Case, For, For Each, Do, While, Exit.
x = 5
If x > 3 Then
    MsgBox "big"
ElseIf x > 1 Then
    MsgBox "mid"
Else
    MsgBox "small"
End If
' expect: big
If x = 1 Then MsgBox "one" Else MsgBox "not one"
' expect: not one
If x = 5 Then MsgBox "a" : MsgBox "b"
' expect: a
' expect: b
If x < 0 Then MsgBox "negative"
x = 2
If x > 3 Then
    MsgBox "big"
ElseIf x > 1 Then
    MsgBox "mid"
End If
' expect: mid
For Each v In Array(1, 5, 12, "x", 7)
    Select Case v
        Case 1: MsgBox "one"
        Case 2, 3, 4, 5, 6: MsgBox "two-six"
        Case "x", "y": MsgBox "letter"
        Case 11, 12: MsgBox "big"
        Case Else: MsgBox "other"
    End Select
Next
' expect: one
' expect: two-six
' expect: big
' expect: letter
' expect: other
s = ""
For i = 1 To 10 Step 3 : s = s & i & "," : Next
MsgBox s
' expect: 1,4,7,10,
For i = 5 To 1 Step -2 : s2 = s2 & i : Next
MsgBox s2
' expect: 531
MsgBox i
' expect: -1
For i = 1 To 0 : MsgBox "never" : Next
n = 0
Do While n < 3 : n = n + 1 : Loop
MsgBox n
' expect: 3
Do : n = n + 1 : Loop Until n >= 10
MsgBox n
' expect: 10
Do Until n = 0 : n = n - 2 : Loop
MsgBox n
' expect: 0
Do
    n = n + 1
    If n = 4 Then Exit Do
Loop
MsgBox n
' expect: 4
While n > 0 : n = n - 1 : Wend
MsgBox n
' expect: 0
Do
    n = n + 1
Loop While n < 5
MsgBox n
' expect: 5
For i = 1 To 3
    For j = 1 To 3
        If j = 2 Then Exit For
        t = t & i & j
    Next
Next
MsgBox t
' expect: 112131
For i = 1 To 3
    If i = 2 Then
        Do
            Exit For
        Loop
    End If
    u = u & i
Next
MsgBox u & " " & i
' expect: 1 2
