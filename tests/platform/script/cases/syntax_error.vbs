MsgBox "never shown"
x = (1 + 
' expect: compile error 1023 line 2 col 10
