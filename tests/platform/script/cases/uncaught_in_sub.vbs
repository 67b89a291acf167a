Sub Inner()
    MsgBox "in"
    x = 1 / 0
End Sub
Inner
' expect: in
' expect: error 11 line 3
