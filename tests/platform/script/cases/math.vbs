' Numeric functions.
MsgBox Int(-2.5)                 ' expect: -3
MsgBox Fix(-2.5)                 ' expect: -2
MsgBox Abs(-3)                   ' expect: 3
MsgBox Sgn(-7)                   ' expect: -1
MsgBox Sqr(16)                   ' expect: 4
MsgBox Round(2.5)                ' expect: 2
MsgBox Round(3.14159, 2)         ' expect: 3.14
MsgBox Exp(0)                    ' expect: 1
MsgBox Log(1)                    ' expect: 0
MsgBox Round(Atn(1) * 4, 5)      ' expect: 3.14159
MsgBox Sin(0) + Cos(0)           ' expect: 1
Randomize 1
r = Rnd
MsgBox r >= 0 And r < 1          ' expect: True
MsgBox TypeName(Rnd)             ' expect: Single
MsgBox Rnd(-1) = Rnd(-1)         ' expect: True
MsgBox TypeName(Int(2.7))        ' expect: Double
MsgBox TypeName(Int(7))          ' expect: Integer
