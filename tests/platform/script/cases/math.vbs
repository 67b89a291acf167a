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
' Currency with whole numbers or Currency stays Currency, rounded to four decimals; + and - with a
' Single or a Double give a Currency too, * and / with them a Double (see currency.vbs).
c = CCur(1.23456)
MsgBox c & " " & TypeName(c + 1) & " " & TypeName(c * c) & " " & c * c & " " & TypeName(-c) & " " & -c ' expect: 1.2346 Currency Currency 1.5242 Currency -1.2346
MsgBox TypeName(c + 1.5) & " " & TypeName(c * CSng(2)) & " " & TypeName(c / 2) & " " & TypeName(c - CByte(1)) & " " & TypeName(c \ 1) ' expect: Currency Double Double Currency Long
On Error Resume Next
x = CCur(922337203685477) * 2
MsgBox Err.Number                ' expect: 6
