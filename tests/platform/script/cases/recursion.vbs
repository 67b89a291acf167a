' Deep recursion: a Function with five locals, a Sub and a class method each go 5,000 levels
' deep; past the limit error 28 "Out of stack space" is raised, trappable, and the script goes on.
Dim reached
Function Depth(n)
    Dim a, b, c, d, e
    a = n : b = a : c = b : d = c : e = d
    If e = 0 Then
        Depth = 0
    Else
        Depth = Depth(n - 1) + 1
    End If
End Function
Sub Down(n)
    If n > 0 Then
        Down n - 1
    Else
        reached = True
    End If
End Sub
Class Walker
    Public Function Walk(n)
        If n = 0 Then Walk = 0 Else Walk = Me.Walk(n - 1) + 1
    End Function
End Class

MsgBox Depth(5000)                               ' expect: 5000
reached = False : Down 5000 : MsgBox reached     ' expect: True
Set w = New Walker
MsgBox w.Walk(5000)                              ' expect: 5000

On Error Resume Next
x = Depth(100000)
MsgBox Err.Number & " " & Err.Description        ' expect: 28 Out of stack space
Err.Clear : reached = False
Down 100000
MsgBox Err.Number & " " & reached                ' expect: 28 False
Err.Clear
x = w.Walk(100000)
MsgBox Err.Number                                ' expect: 28
On Error GoTo 0
' The script goes on as before.
MsgBox Depth(10) + w.Walk(10)                    ' expect: 20

' Without a trap the error ends the run.
x = Depth(100000)
MsgBox "not shown"
' expect: error 28 line 10
