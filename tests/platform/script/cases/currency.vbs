' Currency: + and - with an Integer, Long, Single, Double, Boolean or numeric text give a
' Currency rounded to four decimals; * and / with a Single or Double give a Double. As text a
' Currency keeps all its digits.
c = CCur("1.5")
MsgBox TypeName(c + 1)                           ' expect: Currency
MsgBox TypeName(1 + c)                           ' expect: Currency
MsgBox TypeName(c + 100000)                      ' expect: Currency
MsgBox TypeName(c - CSng(1.25))                  ' expect: Currency
MsgBox TypeName(CSng(1.25) + c)                  ' expect: Currency
MsgBox TypeName(c + 1.25)                        ' expect: Currency
MsgBox TypeName(2.5 - c)                         ' expect: Currency
MsgBox TypeName(c + True)                        ' expect: Currency
MsgBox TypeName(c + "2.5")                       ' expect: Currency
MsgBox TypeName("2.5" - c)                       ' expect: Currency
MsgBox TypeName(c + c)                           ' expect: Currency
MsgBox c + 1.23456                               ' expect: 2.7346
MsgBox c - 0.00004                               ' expect: 1.5
MsgBox c + True                                  ' expect: 0.5
MsgBox c + "2.25"                                ' expect: 3.75
MsgBox TypeName(c * 2)                           ' expect: Currency
MsgBox TypeName(c * c)                           ' expect: Currency
MsgBox TypeName(c * 1.5)                         ' expect: Double
MsgBox TypeName(c * CSng(2))                     ' expect: Double
MsgBox TypeName(c / 2)                           ' expect: Double
MsgBox TypeName(c / CSng(2))                     ' expect: Double
MsgBox c * 1.5                                   ' expect: 2.25
MsgBox CCur("1.0001") * CCur("1.0001")           ' expect: 1.0002
' All digits as text.
MsgBox CStr(CCur("123456789012.3456"))           ' expect: 123456789012.3456
MsgBox "" & CCur("922337203685477.5807")         ' expect: 922337203685477.5807
MsgBox "" & CCur("-922337203685477.5808")        ' expect: -922337203685477.5808
MsgBox FormatCurrency(CCur("123456789012.3456"), 4) ' expect: $123,456,789,012.3456
MsgBox FormatCurrency(CCur("-1234.5678"), 2)     ' expect: ($1,234.57)
MsgBox FormatNumber(CCur("922337203685477.5807"), 4) ' expect: 922,337,203,685,477.5807
MsgBox CCur("123456789012.3456") + 1             ' expect: 123456789013.3456
MsgBox CCur("922337203685477.5807") - CCur("0.0007") ' expect: 922337203685477.58
MsgBox CCur(1.23456)                             ' expect: 1.2346
MsgBox CCur("0.00005")                           ' expect: 0
MsgBox CCur("0.00015")                           ' expect: 0.0002
MsgBox -CCur("2.5")                              ' expect: -2.5
MsgBox Abs(CCur("-123456789012.3456"))           ' expect: 123456789012.3456
MsgBox Int(CCur("-123456789012.3456"))           ' expect: -123456789013
MsgBox Fix(CCur("-123456789012.3456"))           ' expect: -123456789012
MsgBox Round(CCur("123456789012.3456"), 2)       ' expect: 123456789012.35
MsgBox CCur("123456789012.3456") = CCur("123456789012.3457") ' expect: False
MsgBox CCur("123456789012.3456") < CCur("123456789012.3457") ' expect: True
On Error Resume Next
x = CCur("922337203685477.5807") + 1
MsgBox Err.Number                                ' expect: 6
Err.Clear
x = CCur("922337203685477.5807") * 2
MsgBox Err.Number                                ' expect: 6
