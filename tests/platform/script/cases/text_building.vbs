' A text built by appending to a variable (s = s & ...) grows in place when nothing else holds
' it; everything else that held the text keeps it as it was.
s = "a" : t = s : s = s & "b"
MsgBox s & " " & t                     ' expect: ab a
u = "p" : list = Array(u) : u = u & "q"
MsgBox list(0) & " " & u               ' expect: p pq
Function Grow()
  s = "changed"
  Grow = "!"
End Function
s = "x" : s = s & Grow()
MsgBox s                               ' expect: x!
Sub AddTo(ByRef r)
  r = r & "+"
End Sub
v = "v" : AddTo v : AddTo v
MsgBox v                               ' expect: v++
w = "w" : w = w & Null & 1 & True & #1/2/2000# & ChrB(65) & ChrB(0)
MsgBox w                               ' expect: w1True1/2/2000A
For i = 1 To 1000 : b = b & "xy" : Next
MsgBox Len(b) & " " & Right(b, 3)      ' expect: 2000 yxy
Class Log
  Public Text
  Sub Add(x)
    Text = Text & x & ";"
  End Sub
End Class
Set l = New Log : l.Text = "" : l.Add 1 : l.Add "two"
MsgBox l.Text                          ' expect: 1;two;
Const fixed = "c"
On Error Resume Next
fixed = fixed & "d"
MsgBox Err.Number & " " & fixed        ' expect: 501 c
