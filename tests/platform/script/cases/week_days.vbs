' DateDiff "ww" counts the first days of the week between two dates (Sunday by default, else
' the firstdayofweek argument); "w" honours the argument too. DateAdd rounds a number that is
' not whole to the nearest whole number.
' Sunday 3 March 2024 to Monday 4 March 2024, Saturday 2 March to Sunday 3 March.
MsgBox DateDiff("ww", #3/3/2024#, #3/4/2024#, vbMonday) ' expect: 1
MsgBox DateDiff("ww", #3/3/2024#, #3/4/2024#)           ' expect: 0
MsgBox DateDiff("ww", #3/2/2024#, #3/3/2024#, vbMonday) ' expect: 0
MsgBox DateDiff("ww", #3/2/2024#, #3/3/2024#)           ' expect: 1
MsgBox DateDiff("ww", #3/2/2024#, #3/3/2024#, vbSunday) ' expect: 1
MsgBox DateDiff("ww", #3/4/2024#, #3/3/2024#, vbMonday) ' expect: -1
MsgBox DateDiff("ww", #3/3/2024#, #3/31/2024#, vbMonday) ' expect: 4
MsgBox DateDiff("ww", #3/3/2024#, #3/31/2024#)          ' expect: 4
MsgBox DateDiff("w", #3/3/2024#, #3/4/2024#, vbMonday)  ' expect: 1
MsgBox DateDiff("w", #3/3/2024#, #3/4/2024#)            ' expect: 0
MsgBox DateDiff("w", #3/3/2024#, #3/10/2024#)           ' expect: 1
MsgBox DateDiff("w", #3/2/2024#, #3/3/2024#, vbMonday)  ' expect: 0
MsgBox DateAdd("d", 0.7, #3/4/2024#)             ' expect: 3/5/2024
MsgBox DateAdd("d", 0.3, #3/4/2024#)             ' expect: 3/4/2024
MsgBox DateAdd("d", -0.7, #3/4/2024#)            ' expect: 3/3/2024
MsgBox DateAdd("m", 1.6, #1/15/2024#)            ' expect: 3/15/2024
MsgBox DateAdd("m", 1.4, #1/15/2024#)            ' expect: 2/15/2024
MsgBox DateAdd("yyyy", 0.9, #1/15/2024#)         ' expect: 1/15/2025
On Error Resume Next
x = DateDiff("ww", #3/3/2024#, #3/4/2024#, 8)
MsgBox Err.Number                                ' expect: 5
