#pragma once
#include "Z72.Util.System.h"

#include <QDate>
#include <QString>
#include <array>
#include <functional>

// Support objects of the month calendar: its day and month names, its colour set and the
// entries of its valid-date list.

// An entry of the calendar's valid-date list: the date and its short-date text ("dd/MM/yy").
// The text is only for showing; lookups compare the dates.
struct tDateObject {
    QDate Date;
    QString Text() const;
};

// Base of the calendar's name and colour objects: OnChange fires after every real change.
class tZ72ObjecteGrafic {
public:
    std::function<void()> OnChange;

protected:
    void Changed()
    {
        if (OnChange)
            OnChange();
    }
    // Stores valor in camp, firing OnChange only when it differs.
    template <class T>
    void posa(T& camp, const T& valor)
    {
        if (camp == valor)
            return;
        camp = valor;
        Changed();
    }
};

// A calendar's stored names numbered from 1 (days of the week, months).
template <int N>
class tZ72NomsCalendari : public tZ72ObjecteGrafic {
public:
    // numero 1..N; an empty text for any other number.
    QString Nom(int numero) const { return numero >= 1 && numero <= N ? fNoms[numero - 1] : QString(); }
    void SetNom(int numero, const QString& valor)
    {
        if (numero >= 1 && numero <= N)
            posa(fNoms[numero - 1], valor);
    }
    void Assign(const tZ72NomsCalendari& origen) { posa(fNoms, origen.fNoms); }

protected:
    std::array<QString, N> fNoms;
};

// Weekday numbering of the calendar: 1 = Monday .. 7 = Sunday (ISO).
using TDayOfWeek = int;
using TDayArray = std::array<QString, 7>;    // index 0 = Monday .. 6 = Sunday
using TMonthArray = std::array<QString, 12>;  // index 0 = January

// The calendar's stored short day names (day 1 = Monday .. 7 = Sunday), created from the
// locale's.
class TDayName : public tZ72NomsCalendari<7> {
public:
    TDayName();
    QString Monday() const { return Nom(1); }
    QString Tuesday() const { return Nom(2); }
    QString Wednesday() const { return Nom(3); }
    QString Thursday() const { return Nom(4); }
    QString Friday() const { return Nom(5); }
    QString Saturday() const { return Nom(6); }
    QString Sunday() const { return Nom(7); }
    void SetMonday(const QString& v) { SetNom(1, v); }
    void SetTuesday(const QString& v) { SetNom(2, v); }
    void SetWednesday(const QString& v) { SetNom(3, v); }
    void SetThursday(const QString& v) { SetNom(4, v); }
    void SetFriday(const QString& v) { SetNom(5, v); }
    void SetSaturday(const QString& v) { SetNom(6, v); }
    void SetSunday(const QString& v) { SetNom(7, v); }
};

// The calendar's stored month names (1..12), created from the locale's long names.
class TMonthName : public tZ72NomsCalendari<12> {
public:
    TMonthName();
};

// The calendar's colours (0x00BBGGRR).
class TZ61CalendarColors : public tZ72ObjecteGrafic {
public:
    TColor ColorArrow() const { return fColorArrow; }
    TColor ColorDates() const { return fColorDates; }
    TColor ColorWeekEnd() const { return fColorWeekEnd; }
    TColor ColorTitle() const { return fColorTitle; }
    TColor ColorValid() const { return fColorValid; }
    void SetColorArrow(TColor valor) { posa(fColorArrow, valor); }
    void SetColorDates(TColor valor) { posa(fColorDates, valor); }
    void SetColorWeekEnd(TColor valor) { posa(fColorWeekEnd, valor); }
    void SetColorTitle(TColor valor) { posa(fColorTitle, valor); }
    void SetColorValid(TColor valor) { posa(fColorValid, valor); }
    void Assign(const TZ61CalendarColors& origen);

private:
    TColor fColorArrow = 0x000000;
    TColor fColorDates = 0x000000;
    TColor fColorWeekEnd = 0x0000FF;
    TColor fColorTitle = 0x800000;
    TColor fColorValid = 0xFF0000;
};
