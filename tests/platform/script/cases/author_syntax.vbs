' Expressions as page authors write them: & right before a name, typed hex and octal literals
' (a literal with the & suffix keeps its 32-bit value and is an Integer when that fits 16 bits),
' a sign binding tighter than ^, comparisons written the other way round, and words reserved in
' one place only (Step, Property, Default, Stop) used as names.
height = 12 : other = "o"
MsgBox "h=" &height                    ' expect: h=12
MsgBox "x" &other                      ' expect: xo
MsgBox "T" &Hour(TimeSerial(7, 8, 9))  ' expect: T7
MsgBox &HFF00&                         ' expect: 65280
MsgBox &H8000&                         ' expect: 32768
MsgBox &HFFFF&                         ' expect: 65535
MsgBox &HFFFFFFFF&                     ' expect: -1
MsgBox &O17& & " " & TypeName(&O17&)   ' expect: 15 Integer
MsgBox TypeName(&HFF&) & " " & TypeName(&HFFFF&) ' expect: Integer Long
MsgBox &H8000 & " " & TypeName(&H8000) ' expect: -32768 Integer
MsgBox -3^2                            ' expect: 9
MsgBox -2^3                            ' expect: -8
MsgBox 2 * -3 ^ 2                      ' expect: 18
MsgBox 2^-1                            ' expect: 0.5
MsgBox 3 => 2                          ' expect: True
MsgBox 3 =< 2                          ' expect: False
MsgBox 3 >< 2                          ' expect: True
If 2 => 2 Then MsgBox "at least"       ' expect: at least
Dim step, property
step = 2 : property = "p"
For i = 1 To 5 Step step : s = s & i : Next
MsgBox s & property                    ' expect: 135p
default = 1 : MsgBox default + 1       ' expect: 2
Stop
MsgBox "after Stop"                    ' expect: after Stop
