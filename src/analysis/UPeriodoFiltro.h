#pragma once
// The period check of the sales filters and consultations.

class TDateEdt;

// False, after naming the wrong date in a message and putting the focus on
// it, when a date is blank or impossible or the end comes before the start.
bool ConferePeriodo(TDateEdt *Inicial, TDateEdt *Final);
