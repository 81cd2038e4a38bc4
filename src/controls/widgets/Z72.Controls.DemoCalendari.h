#pragma once

class QWidget;

// A page of the controls demo with the month calendar (week numbers, holidays, blocked days,
// bands and a dragged interval), a month-only calendar and date edits that open the date
// picker, one of them with a range limit and blocked days set by its owner.
QWidget* CreaPaginaDemoCalendari(QWidget* parent);
