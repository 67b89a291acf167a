Option Explicit
Dim a
a = 1
MsgBox a          ' expect: 1
b = 2
' expect: error 500 line 5
