' What page authors met in the fourth round, against the language's reference.
' Date arithmetic works on the moment (the date's day and its time of day): a date before
' 12/30/1899 is stored as a negative number whose fraction counts forward from its day
' (-1.25 is 12/29/1899 6:00 AM), and a time (day 0) moved back past midnight lands there.
MsgBox DateAdd("n", -30, #12:15:00 AM#)                            ' expect: 12/29/1899 11:45:00 PM
MsgBox DateAdd("h", -2, #1:00:00 AM#)                              ' expect: 12/29/1899 11:00:00 PM
MsgBox DateAdd("d", -1, #6:00:00 AM#)                              ' expect: 12/29/1899 6:00:00 AM
MsgBox DateAdd("h", -1, #12/29/1899 6:00:00 AM#)                   ' expect: 12/29/1899 5:00:00 AM
' Day 0 shows its time alone (as CDate(-0.5) does); its date is 12/30/1899.
d = DateAdd("h", 1, #12/29/1899 11:30:00 PM#)
MsgBox d                                                           ' expect: 12:30:00 AM
MsgBox FormatDateTime(d, vbShortDate) & " " & FormatDateTime(d, vbLongTime) ' expect: 12/30/1899 12:30:00 AM
MsgBox DateAdd("h", 6, #1/1/1800 6:00:00 PM#)                      ' expect: 1/2/1800
MsgBox DateAdd("h", -1, CDate(0))                                  ' expect: 12/29/1899 11:00:00 PM
MsgBox DateDiff("h", #1/1/1800 6:00:00 PM#, #1/2/1800#)            ' expect: 6
MsgBox DateDiff("s", #1/1/1800 6:00:00 PM#, #1/1/1800 6:00:01 PM#) ' expect: 1
MsgBox DateDiff("n", #12/29/1899 11:30:00 PM#, #12/30/1899 12:30:00 AM#) ' expect: 60
' The same moments by the other functions: TimeSerial, days and weeks, and the days between.
MsgBox TimeSerial(-1, 0, 0) & " | " & DateAdd("ww", -1, #12/29/1899 6:00:00 AM#) ' expect: 12/29/1899 11:00:00 PM | 12/22/1899 6:00:00 AM
MsgBox DateDiff("d", #12/29/1899 6:00:00 AM#, #12/30/1899#) & " " & DateDiff("d", #12/29/1899 11:00:00 PM#, #12/29/1899 1:00:00 AM#) ' expect: 1 0
' ISO week numbers: weeks from Monday, week 1 the first with four days of the year. A
' late-December day whose week is mostly in the next year is in its week 1.
For Each d In Array(#12/30/2003#, #12/31/2003#, #12/31/2019#, #12/30/2024#, #12/31/2024#, #12/30/2025#, #12/31/2025#)
    MsgBox d & " " & DatePart("ww", d, vbMonday, vbFirstFourDays)
Next
' expect: 12/30/2003 1
' expect: 12/31/2003 1
' expect: 12/31/2019 1
' expect: 12/30/2024 1
' expect: 12/31/2024 1
' expect: 12/30/2025 1
' expect: 12/31/2025 1
' The last Mondays of these years too (the language's own fault gives 53 for some of them).
For Each d In Array(#12/31/2018#, #12/30/2024#, #12/29/2025#, #12/31/2029#)
    MsgBox WeekdayName(Weekday(d)) & " " & d & " " & DatePart("ww", d, vbMonday, vbFirstFourDays)
Next
' expect: Monday 12/31/2018 1
' expect: Monday 12/30/2024 1
' expect: Monday 12/29/2025 1
' expect: Monday 12/31/2029 1
MsgBox DatePart("ww", #12/30/2024#, vbSunday, vbFirstFourDays) & " " & DatePart("ww", #12/31/2024#, vbSunday, vbFirstFourDays) ' expect: 1 1
' January dates, and the other ways of counting the first week, as they were.
MsgBox DatePart("ww", #1/1/2021#, vbMonday, vbFirstFourDays) & " " & DatePart("ww", #1/1/2022#, vbMonday, vbFirstFourDays) & " " & DatePart("ww", #1/4/2027#, vbMonday, vbFirstFourDays) ' expect: 53 52 1
MsgBox DatePart("ww", #12/28/2024#, vbMonday, vbFirstFourDays) & " " & DatePart("ww", #12/31/2024#, vbMonday, vbFirstJan1) & " " & DatePart("ww", #12/31/2024#) & " " & DatePart("ww", #12/31/2024#, vbMonday, vbFirstFullWeek) ' expect: 52 53 53 53
' A name has at most 255 characters; one more is "Identifier too long" (1030).
Naaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa = "long"
MsgBox Len("Naaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa") & " " & Naaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa   ' expect: 255 long
' text: long name
Naaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa = 1
' expect: compile error 1030 line 1 col 1 of long name
' A procedure defined in a handler's text fails in that text, wherever it is called from: the
' error names that text and its line, then the calls it came out of. The texts are the player's
' handler texts: the body of OnLoadDocument ends its Sub, defines Ratio and opens a Sub that the
' handler's own "End Sub" closes. (The player's error box counts a handler's lines from its
' body's first, the Sub line being hidden: line 7 of TeskDocument_OnLoadDocument, called from
' Ready_SendSignal at line 2.)
' text: TeskDocument_OnLoadDocument
Sub TeskDocument_OnLoadDocument()
    Randomize 1
    MsgBox "loaded"
End Sub
Function Ratio(a, b)
    Dim r
    r = a
    Ratio = r / b
End Function
Sub TeskDocument_Helpers()
End Sub
TeskDocument_OnLoadDocument                                        ' expect: loaded
' text: Ready_SendSignal
Sub Ready_SendSignal()
    Dim x
    x = Ratio(1, 0)
    MsgBox x
End Sub
Ready_SendSignal
' expect: error 11 line 8 of TeskDocument_OnLoadDocument, called from line 3 of Ready_SendSignal, called from line 6 of Ready_SendSignal
