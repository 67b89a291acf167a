' Types of literals and results, promotion on overflow, conversions.
MsgBox TypeName(1)             ' expect: Integer
MsgBox TypeName(32767)         ' expect: Integer
MsgBox TypeName(32768)         ' expect: Long
MsgBox TypeName(2147483648)    ' expect: Double
MsgBox TypeName(1.5)           ' expect: Double
MsgBox TypeName("a")           ' expect: String
MsgBox TypeName(True)          ' expect: Boolean
MsgBox TypeName(Empty)         ' expect: Empty
MsgBox TypeName(Null)          ' expect: Null
MsgBox TypeName(Nothing)       ' expect: Nothing
MsgBox TypeName(32767 + 1)     ' expect: Long
MsgBox TypeName(2147483647 + 1) ' expect: Double
MsgBox TypeName(1 + 1)         ' expect: Integer
MsgBox TypeName(200 * 200)     ' expect: Long
MsgBox TypeName(CByte(200) + CByte(100)) ' expect: Integer
MsgBox TypeName(CByte(2) + CByte(3)) ' expect: Byte
MsgBox TypeName("1" + 1)       ' expect: Double
MsgBox "1" + 1                 ' expect: 2
MsgBox "1" + "1"               ' expect: 11
MsgBox "1" & 1                 ' expect: 11
MsgBox TypeName(1 / 1)         ' expect: Double
MsgBox TypeName(7 \ 2)         ' expect: Integer
MsgBox TypeName(100000 \ 2)    ' expect: Long
MsgBox True + True             ' expect: -2
MsgBox TypeName(True + 1)      ' expect: Integer
MsgBox CInt(2.5)               ' expect: 2
MsgBox CInt(3.5)               ' expect: 4
MsgBox CLng("  42 ")           ' expect: 42
MsgBox CDbl("1.5E3")           ' expect: 1500
MsgBox CStr(True)              ' expect: True
MsgBox CBool("false")          ' expect: False
MsgBox CBool(5)                ' expect: True
MsgBox Empty + 1               ' expect: 1
MsgBox "[" & Empty & "]"       ' expect: []
MsgBox IsEmpty(neverSet)       ' expect: True
MsgBox VarType(1)              ' expect: 2
MsgBox VarType("s")            ' expect: 8
MsgBox VarType(Array(1))       ' expect: 8204
MsgBox TypeName(-32768)        ' expect: Long
MsgBox 10 = "10"               ' expect: True
s = "10" : n = 10
MsgBox s = n                   ' expect: False
MsgBox s = 10                  ' expect: True
MsgBox n < s                   ' expect: True
MsgBox CStr(1.0)               ' expect: 1
MsgBox TypeName(1.5 * 2)       ' expect: Double
MsgBox CInt("&H10")            ' expect: 16
MsgBox Hex(255)                ' expect: FF
MsgBox Hex(-1)                 ' expect: FFFF
MsgBox Hex(65536)              ' expect: 10000
MsgBox Oct(8)                  ' expect: 10
MsgBox TypeName(CSng(1.5))     ' expect: Single
MsgBox IsNumeric("12.5")       ' expect: True
MsgBox IsNumeric("12a")        ' expect: False
MsgBox TypeName(&H8000)        ' expect: Integer
MsgBox TypeName(&H10000)       ' expect: Long
MsgBox 32767 + 1               ' expect: 32768
MsgBox CLng(2147483647) + 1    ' expect: 2147483648
' Number texts of the US locale: a dollar sign before the digits, commas between them.
MsgBox IsNumeric("1,000") & IsNumeric("$5") & IsNumeric("-$1,234.5") & IsNumeric("1,") & IsNumeric(",1") & IsNumeric("$") & IsNumeric("1,,0") ' expect: TrueTrueTrueFalseFalseFalseFalse
MsgBox CDbl("1,000") + 1 & " " & CCur("$1.50") & " " & CLng("-$1,234") & " " & ("2,000" > 1999) ' expect: 1001 1.5 -1234 True
