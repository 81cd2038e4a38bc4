#pragma once

// Kind of a table field and of a typed value: drives formatting, editing, DDL and sorting.
enum tZ72TipusDada {
    tCaracter = 0,
    tNumeric = 1,
    tNumericPositiu = 2,
    tMoneda = 3,
    tSubcompte = 4,
    tMemorandum = 5,
    tData = 6,
    tHora = 7,
    tDataHora = 8,
    tBoolea = 9,
};

// True exactly for the numeric kinds (number, positive number, money, sub-account).
constexpr bool EsTipusDadaNumeric(tZ72TipusDada t)
{
    return t == tNumeric || t == tNumericPositiu || t == tMoneda || t == tSubcompte;
}
