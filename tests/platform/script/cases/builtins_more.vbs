' DatePart, GetRef, Escape and Unescape, GetLocale and SetLocale, and the byte functions, each
' with the errors it gives.
d = #2/29/2008 13:45:30#
MsgBox DatePart("yyyy", d) & " " & DatePart("q", d) & " " & DatePart("m", d) & " " & DatePart("y", d) ' expect: 2008 1 2 60
MsgBox DatePart("d", d) & " " & DatePart("w", d) & " " & DatePart("h", d) & DatePart("n", d) & DatePart("s", d) ' expect: 29 6 134530
MsgBox TypeName(DatePart("d", d)) & " " & DatePart("w", d, vbMonday)   ' expect: Integer 5
MsgBox DatePart("ww", #1/1/2000#) & " " & DatePart("ww", #1/9/2000#)   ' expect: 1 3
MsgBox DatePart("ww", #1/1/2010#, vbMonday, vbFirstFourDays)            ' expect: 53
MsgBox DatePart("ww", #1/4/2010#, vbMonday, vbFirstFourDays)            ' expect: 1
MsgBox DatePart("ww", #1/1/2000#, vbSunday, vbFirstFullWeek) & " " & DatePart("ww", #1/2/2000#, 0, 3) ' expect: 52 1
MsgBox DatePart("ww", "12/31/2007", vbMonday, vbFirstFourDays)          ' expect: 1
MsgBox IsNull(DatePart("d", Null))                                      ' expect: True

Function Twice(n)
  Twice = n * 2
End Function
Sub Bump(ByRef n)
  n = n + 1
End Sub
Set f = GetRef("twice")
MsgBox f(21) & " " & TypeName(f)                                        ' expect: 42 Object
Set g = GetRef("Bump")
v = 1 : g v : Call g(v)
MsgBox v                                                                ' expect: 3

MsgBox Escape("a b+c/d@e*f_g-h.i~" & ChrW(233) & ChrW(8364))            ' expect: a%20b+c/d@e*f_g-h.i%7E%E9%u20AC
MsgBox Unescape("%41%u20ac%4") & " " & Unescape("100%") & " " & AscW(Unescape("%u0101")) ' expect: A€%4 100% 257
MsgBox IsNull(Escape(Null)) & " " & IsNull(Unescape(Null))              ' expect: True True

MsgBox GetLocale() & " " & SetLocale(1033) & " " & SetLocale("en-us") & " " & SetLocale(0) ' expect: 1033 1033 1033 1033

MsgBox LenB("abc") & " " & LenB("") & " " & LenB(ChrB(65)) & " " & Len(ChrB(65))             ' expect: 6 0 1 0
MsgBox ChrB(65) & ChrB(0) & "|" & Len(ChrB(65) & ChrB(0) & ChrB(66))                          ' expect: A|1
MsgBox LeftB("abc", 2) & "|" & LenB(LeftB("abc", 3)) & "|" & RightB("abc", 4) & "|" & MidB("abcd", 3, 4) ' expect: a|3|bc|bc
MsgBox MidB("abc", 3) & "|" & LenB(MidB("abc", 2)) & "|" & MidB("abc", 9) & "|"              ' expect: bc|5||
MsgBox AscB("A") & " " & AscB(ChrW(&H1234)) & " " & AscB(MidB(ChrW(&H1234), 2))              ' expect: 65 52 18
MsgBox InStrB("abc", "c") & " " & InStrB(4, "abab", "b") & " " & InStrB("abc", ChrB(98)) & " " & InStrB("abc", "x") ' expect: 5 7 3 0
MsgBox IsNull(LenB(Null)) & " " & IsNull(LeftB(Null, 1)) & " " & IsNull(InStrB("a", Null))  ' expect: True True True

On Error Resume Next
x = DatePart("x", d)
MsgBox Err.Number                                                       ' expect: 5
Err.Clear
x = DatePart("d", d, 8)
MsgBox Err.Number                                                       ' expect: 5
Err.Clear
x = DatePart("ww", d, 1, 4)
MsgBox Err.Number                                                       ' expect: 5
Err.Clear
x = DatePart("d", "not a date")
MsgBox Err.Number                                                       ' expect: 13
Err.Clear
Set h = GetRef("NoSuchProcedure")
MsgBox Err.Number                                                       ' expect: 5
Err.Clear
x = f(1, 2)
MsgBox Err.Number                                                       ' expect: 450
Err.Clear
x = f.Name
MsgBox Err.Number                                                       ' expect: 438
Err.Clear
x = SetLocale(1031)
MsgBox Err.Number & " " & GetLocale()                                   ' expect: 5 1033
Err.Clear
x = SetLocale("de-de")
MsgBox Err.Number                                                       ' expect: 5
Err.Clear
x = LeftB("abc", -1)
MsgBox Err.Number                                                       ' expect: 5
Err.Clear
x = MidB("abc", 0)
MsgBox Err.Number                                                       ' expect: 5
Err.Clear
x = ChrB(256)
MsgBox Err.Number                                                       ' expect: 5
Err.Clear
x = AscB("")
MsgBox Err.Number                                                       ' expect: 5
Err.Clear
x = InStrB(0, "a", "a")
MsgBox Err.Number                                                       ' expect: 5
