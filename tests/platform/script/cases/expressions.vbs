' Operators and their precedence.
MsgBox 1 + 2 * 3            ' expect: 7
MsgBox (1 + 2) * 3          ' expect: 9
MsgBox 2 ^ 3 ^ 2            ' expect: 64
MsgBox -2 ^ 2               ' expect: 4
MsgBox 2 ^ -1               ' expect: 0.5
MsgBox 7 \ 2                ' expect: 3
MsgBox 7 Mod 3              ' expect: 1
MsgBox -7 Mod 3             ' expect: -1
MsgBox 10 / 4               ' expect: 2.5
MsgBox 1 + 2 & 3 + 4        ' expect: 37
MsgBox "a" & 1 + 1          ' expect: a2
MsgBox 5 \ 2 * 3            ' expect: 0
MsgBox 10 Mod 4 \ 2         ' expect: 0
MsgBox 1 < 2 And 3 > 2      ' expect: True
MsgBox Not 1 = 2            ' expect: True
MsgBox Not 0                ' expect: -1
MsgBox 5 And 3              ' expect: 1
MsgBox 5 Or 3               ' expect: 7
MsgBox 5 Xor 3              ' expect: 6
MsgBox True Eqv False       ' expect: False
MsgBox False Imp True       ' expect: True
MsgBox True Or False And False ' expect: True
MsgBox "abc" < "abd"        ' expect: True
MsgBox "B" < "a"            ' expect: True
MsgBox 0.1 + 0.2            ' expect: 0.3
MsgBox 1 / 3                ' expect: 0.333333333333333
MsgBox 1E+20 * 10           ' expect: 1E+21
MsgBox 0.00001              ' expect: 1E-05
MsgBox &HFF                 ' expect: 255
MsgBox &HFFFF               ' expect: -1
MsgBox 3 = 3.0              ' expect: True
MsgBox "x" = "X"            ' expect: False
MsgBox 2 * _
    3                       ' expect: 6
x = 1 : y = 2 : MsgBox x + y ' expect: 3
MsgBox Null & "a"           ' expect: a
MsgBox IsNull(Null + 1)     ' expect: True
MsgBox 5 - - 3              ' expect: 8
MsgBox 2 + 3 = 5            ' expect: True
Rem a comment line
MsgBox "after rem"          ' expect: after rem
MsgBox "say ""hi"""         ' expect: say "hi"
