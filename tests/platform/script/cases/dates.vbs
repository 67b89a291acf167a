' Date functions.
d = DateSerial(2024, 2, 29)
MsgBox d                                   ' expect: 2/29/2024
MsgBox Year(d) & "-" & Month(d) & "-" & Day(d) ' expect: 2024-2-29
MsgBox Weekday(d)                          ' expect: 5
MsgBox DateAdd("m", 1, DateSerial(2024, 1, 31)) ' expect: 2/29/2024
MsgBox DateAdd("d", 1, d)                  ' expect: 3/1/2024
MsgBox DateDiff("d", DateSerial(2024, 1, 1), DateSerial(2024, 3, 1)) ' expect: 60
MsgBox TimeSerial(13, 5, 0)                ' expect: 1:05:00 PM
MsgBox CDate("2024-03-01 10:30")           ' expect: 3/1/2024 10:30:00 AM
MsgBox IsDate("12/31/1999")                ' expect: True
MsgBox IsDate("hello")                     ' expect: False
MsgBox #1/2/2003#                          ' expect: 1/2/2003
MsgBox DateSerial(2024, 13, 1)             ' expect: 1/1/2025
t = TimeSerial(23, 59, 59)
MsgBox Hour(t) & ":" & Minute(t) & ":" & Second(t) ' expect: 23:59:59
MsgBox TypeName(Now)                       ' expect: Date
MsgBox CLng(DateSerial(1900, 1, 1))        ' expect: 2
MsgBox MonthName(3)                        ' expect: March
MsgBox d + 1                               ' expect: 3/1/2024
MsgBox TypeName(d - DateSerial(2024, 2, 1)) ' expect: Double
' Date texts with month names (any case, whole or from three letters), weekday names and commas,
' and a first number that can only be a day.
MsgBox CDate("Jan 5, 2004") & " " & CDate("5 january 2004") & " " & CDate("Sept 30 2004") & " " & DateValue("2004 Feb 29") ' expect: 1/5/2004 1/5/2004 9/30/2004 2/29/2004
MsgBox CDate("Thursday, January 02, 2003") & " " & CDate("Dec 1, 2004 3:04 PM") & " " & CDate("March 2004") & " " & #May 7, 2001# ' expect: 1/2/2003 12/1/2004 3:04:00 PM 3/1/2004 5/7/2001
MsgBox CDate("13/1/2004") & " " & CDate("25-12-99") & " " & IsDate("13/13/2004") & IsDate("Ja 5, 2004") & IsDate("Jan 32, 2004") & IsDate("Jan Feb 2004") & IsDate("Jan 5, 2004 PM") ' expect: 1/13/2004 12/25/1999 FalseFalseFalseFalseFalse
MsgBox IsDate("Jan 5, 2004") & " " & Month("Feb 1, 2004") & " " & Weekday("Sunday, May 2, 2004") ' expect: True 2 1
On Error Resume Next
MsgBox Year(1E+300)
MsgBox Err.Number                          ' expect: 6
Err.Clear
MsgBox DateAdd("yyyy", 1E+20, Now)
MsgBox Err.Number                          ' expect: 5
