' What page authors met, against the language's reference. IsDate and CDate read date texts
' alike (US English): commas may part month, day and year, a dot hours and minutes. A number's
' text alone is no date for IsDate; CDate reads a whole number's as its day number.
On Error Resume Next
For Each t In Array("6,1,2002", "12.25", "13.50", "12.25.30", "12/31/1999", "Jan 5, 2004", "3", "45000", "1,000", "-5", "25.70", "hello")
    Err.Clear
    r = "error"
    r = CStr(CDate(t))
    MsgBox t & ": " & IsDate(t) & " " & r & " " & Err.Number
Next
' expect: 6,1,2002: True 6/1/2002 0
' expect: 12.25: True 12:25:00 PM 0
' expect: 13.50: True 1:50:00 PM 0
' expect: 12.25.30: True 12:25:30 PM 0
' expect: 12/31/1999: True 12/31/1999 0
' expect: Jan 5, 2004: True 1/5/2004 0
' expect: 3: False 1/2/1900 0
' expect: 45000: False 3/15/2023 0
' expect: 1,000: False error 13
' expect: -5: False 12/25/1899 0
' expect: 25.70: False error 13
' expect: hello: False error 13
Err.Clear
' String takes a character code modulo 256, as Chr reads it; a Null count or character gives Null.
MsgBox String(2, 321) & String(3, 65 + 256 * 3) & String(1, 66)  ' expect: AAAAAB
MsgBox AscW(String(1, 128 + 256)) = AscW(Chr(128))               ' expect: True
MsgBox IsNull(String(Null, "x")) & IsNull(String(3, Null))       ' expect: TrueTrue
x = String(2, -1) : MsgBox Err.Number                           ' expect: 5
Err.Clear
' A date whose day part is 0 is its time alone, midnight included.
MsgBox CStr(CDate(0)) & "|" & FormatDateTime(0) & "|" & CDate(0.75) & "|" & TimeSerial(0, 0, 0) ' expect: 12:00:00 AM|12:00:00 AM|6:00:00 PM|12:00:00 AM
MsgBox CDate(1) & "|" & FormatDateTime(0, vbShortDate) & "|" & CDate(-0.5)       ' expect: 12/31/1899|12/30/1899|12:00:00 PM
' A number's text beyond the range is Overflow; one that is no number a Type mismatch.
For Each t In Array("1e400", "-1e400", "1e300", "1e", "4e9", "40000")
    Err.Clear : x = CDbl(t) : a = Err.Number
    Err.Clear : x = CLng(t) : b = Err.Number
    Err.Clear : x = CInt(t) : c = Err.Number
    Err.Clear : x = t + 1 : d = Err.Number
    MsgBox t & ": " & a & " " & b & " " & c & " " & d
Next
' expect: 1e400: 6 6 6 6
' expect: -1e400: 6 6 6 6
' expect: 1e300: 0 6 6 0
' expect: 1e: 13 13 13 13
' expect: 4e9: 0 6 6 0
' expect: 40000: 0 0 6 0
Err.Clear
MsgBox IsNumeric("1e400") & IsNumeric("1e300")                 ' expect: FalseTrue
' A text literal against True or False: the Boolean is the side converted, to its text.
MsgBox ("true" = True) & ("True" = True) & (True = "true") & ("false" <> False) & ("False" = False) ' expect: FalseTrueFalseTrueTrue
' Null given to Mid, Right, Left and the conversions: the same answer used as a value or called
' as a statement (Mid, Right and Left give Null, the conversions "Invalid use of Null").
x = Mid(Null, 1) : a = Err.Number & IsNull(x) : Err.Clear
Mid Null, 1 : b = Err.Number : Err.Clear
x = Right(Null, 1) : c = Err.Number & IsNull(x) : Err.Clear
Call Right(Null, 1) : d = Err.Number : Err.Clear
x = Left(Null, 1) : e = Err.Number & IsNull(x) : Err.Clear
Left Null, 1 : f = Err.Number : Err.Clear
MsgBox a & " " & b & " " & c & " " & d & " " & e & " " & f      ' expect: 0True 0 0True 0 0True 0
x = Mid("abc", Null) : a = Err.Number : Err.Clear
Mid "abc", Null : b = Err.Number : Err.Clear
x = Right("abc", Null) : c = Err.Number : Err.Clear
Right "abc", Null : d = Err.Number : Err.Clear
MsgBox a & " " & b & " " & c & " " & d                          ' expect: 94 94 94 94
Sub Convert(kind)
    On Error Resume Next
    Select Case kind
    Case 1: x = CStr(Null)
    Case 2: CStr Null
    Case 3: x = CInt(Null)
    Case 4: CInt(Null)
    Case 5: x = CLng(Null)
    Case 6: Call CLng(Null)
    Case 7: x = CDbl(Null)
    Case 8: CDbl Null
    Case 9: x = CBool(Null)
    Case 10: CBool Null
    Case 11: x = CDate(Null)
    Case 12: CDate Null
    Case 13: x = CByte(Null)
    Case 14: CByte Null
    Case 15: x = CCur(Null)
    Case 16: CCur Null
    Case 17: x = CSng(Null)
    Case 18: CSng Null
    End Select
    s = s & Err.Number & " "
End Sub
s = ""
For k = 1 To 18 : Convert k : Next
MsgBox Trim(s)                                                  ' expect: 94 94 94 94 94 94 94 94 94 94 94 94 94 94 94 94 94 94
