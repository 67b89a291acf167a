' RGB, the Format functions and the engine's name and version.
MsgBox RGB(255, 0, 0)                  ' expect: 255
MsgBox RGB(1, 2, 3)                    ' expect: 197121
MsgBox RGB(300, 0, 256)                ' expect: 16711935
MsgBox TypeName(RGB(0, 0, 0))          ' expect: Long
d = DateSerial(2003, 1, 2) + TimeSerial(15, 4, 5)
MsgBox FormatDateTime(d)               ' expect: 1/2/2003 3:04:05 PM
MsgBox FormatDateTime(d, vbLongDate)   ' expect: Thursday, January 2, 2003
MsgBox FormatDateTime(d, vbShortDate)  ' expect: 1/2/2003
MsgBox FormatDateTime(d, vbLongTime)   ' expect: 3:04:05 PM
MsgBox FormatDateTime(d, vbShortTime)  ' expect: 15:04
MsgBox FormatCurrency(1234.5)          ' expect: $1,234.50
MsgBox FormatCurrency(-1234.5)         ' expect: ($1,234.50)
MsgBox FormatCurrency(-2, 0, , 0)      ' expect: -$2
MsgBox FormatPercent(0.256)            ' expect: 25.60%
MsgBox FormatPercent(0.5, 0)           ' expect: 50%
MsgBox FormatPercent(-0.5, 1, , -1)    ' expect: (50.0%)
' The Format functions round half away from zero on the number's decimal form (Round rounds to even).
MsgBox FormatNumber(0.5, 0) & " " & FormatNumber(2.5, 0) & " " & FormatNumber(-2.5, 0) & " " & Round(2.5) ' expect: 1 3 -3 2
MsgBox FormatNumber(1.005, 2) & " " & FormatNumber(0.125, 2) & " " & FormatNumber(999.995) & " " & FormatNumber(-0.004) ' expect: 1.01 0.13 1,000.00 0.00
MsgBox FormatNumber(1234567.891, 1) & " " & FormatNumber(0.25, 1, 0) & " " & FormatNumber(1E+20, 0) & " " & FormatNumber(1.5E-10, 3) ' expect: 1,234,567.9 .3 100,000,000,000,000,000,000 0.000
MsgBox FormatCurrency(0.125) & " " & FormatPercent(0.12345, 2) & " " & FormatNumber(12345.6789, 3, , , 0) ' expect: $0.13 12.35% 12345.679
MsgBox ScriptEngine                    ' expect: VBScript
MsgBox ScriptEngineMajorVersion & "." & ScriptEngineMinorVersion ' expect: 5.8
MsgBox ScriptEngineBuildVersion > 0    ' expect: True
On Error Resume Next
x = RGB(-1, 0, 0)
MsgBox Err.Number                      ' expect: 5
Err.Clear
x = FormatDateTime(d, 7)
MsgBox Err.Number                      ' expect: 5
Err.Clear
x = FormatCurrency(Null)
MsgBox Err.Number                      ' expect: 13
