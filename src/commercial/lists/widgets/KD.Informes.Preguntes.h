#pragma once
// Small builders of the question records the commercial report definitions declare.
#include "Z72.Controls.Idioma.h"
#include "Z72.Controls.PregTipus.h"
#include "Z72.FinestresDef.h"
#include "Z72.Util.Opcions.h"
#include "Z72.Util.Text.h"

namespace kdpreguntes {

inline QString L(const char* t) { return QString::fromUtf8(t); }
// A language text, or the Spanish fallback when the catalogue lacks it.
inline QString Tx(int id, const char* reserva) { return TextIdiomaOReserva(id, QString::fromUtf8(reserva)); }
inline QString Opcio(const tZ72Opcions& o, const char* nom)
{
    const QVariant v = o.fBuscaValorOpcio(L(nom));
    return !v.isValid() || v.isNull() || EsVariantNull(v) ? QString() : v.toString().trimmed();
}

inline tZ72DialegDefObjecteFormulari Titol(const QString& text, TColor color)
{
    tZ72DialegDefObjecteFormulari q;
    q.Tipus = tZ72DialegDefTipusObjecteTitol;
    q.TexteLabelSenseTag = text;
    q.Color = color;
    return q;
}
inline tZ72DialegDefObjecteFormulari Rectangle(const QString& text, TColor color)
{
    tZ72DialegDefObjecteFormulari q;
    q.Tipus = tZ72DialegDefTipusObjecteRectangleAmbInfo;
    q.TexteLabelSenseTag = text;
    q.Color = color;
    return q;
}
// A radio group without frame; its caption text holds the caption and the items, "$"-separated.
inline tZ72DialegDefObjecteFormulari Radio(const char* nom, const QString& text, const char* valors, int columnes)
{
    tZ72DialegDefObjecteFormulari q;
    q.Tipus = tZ72DialegDefTipusObjecteRadioGroup;
    q.Name = L(nom);
    q.TexteLabelSenseTag = text;
    q.ValorsResultatRadiooCombo = L(valors);
    q.NumeroColumnes = columnes;
    q.MostrarMarc = false;
    return q;
}
inline tZ72DialegDefObjecteFormulari Data(const char* nom, const QString& text, const QDate& valor, bool junt = false)
{
    tZ72DialegDefObjecteFormulari q;
    q.Tipus = tZ72DialegDefTipusObjecteEdit;
    q.Name = L(nom);
    q.TexteLabelSenseTag = text;
    q.TipusEdit = tData;
    q.ValorPredefinit = valor.isValid() ? valor.toString(QStringLiteral("dd/MM/yy")) : QString();
    q.JuntAmbObjecteAnterior = junt;
    return q;
}
inline tZ72DialegDefObjecteFormulari Preg(const char* nom, const QString& text, tZ72PregTipus tipus, tZ72TipusInicialitzacio ini,
                                          bool junt = false)
{
    tZ72DialegDefObjecteFormulari q;
    q.Tipus = tZ72DialegDefTipusObjectePreg;
    q.Name = L(nom);
    q.TexteLabelSenseTag = text;
    q.TipusPreg = tipus;
    q.TipusInicialitzacioPreg = ini;
    q.AdmetBuit = true;
    q.JuntAmbObjecteAnterior = junt;
    return q;
}
inline tZ72DialegDefObjecteFormulari Constant(const char* nom, const QVariant& valor)
{
    tZ72DialegDefObjecteFormulari q;
    q.Tipus = tZ72DialegDefTipusObjecteValorConstant;
    q.Name = L(nom);
    q.ValorPredefinit = valor;
    return q;
}
inline tZ72DialegDefObjecteFormulari NomLlistat(const QString& formula)
{
    tZ72DialegDefObjecteFormulari q;
    q.Tipus = tZ72DialegDefTipusObjecteCalculNomLlistat;
    q.CalculNomInforme = formula;
    return q;
}

// The fixed lists' forms (masters, customers) name their texts by language id with the Spanish
// fallback, show their radio groups in three columns and may show a question only while a formula
// holds.
inline tZ72DialegDefObjecteFormulari Titol(int id, const char* text, TColor color) { return Titol(Tx(id, text), color); }
inline tZ72DialegDefObjecteFormulari Radio(const char* nom, int id, const char* text, const char* valors = "")
{
    return Radio(nom, Tx(id, text), valors, 3);
}
inline tZ72DialegDefObjecteFormulari Preg(const char* nom, int id, const char* text, tZ72PregTipus tipus, tZ72TipusInicialitzacio ini,
                                          const char* visible = nullptr, bool junt = false)
{
    tZ72DialegDefObjecteFormulari q = Preg(nom, Tx(id, text), tipus, ini, junt);
    if (visible != nullptr)
        q.FormulaVisible = L(visible);
    return q;
}
// The conditions typed over the fields of table taula.
inline tZ72DialegDefObjecteFormulari Condicions(int id, const char* taula)
{
    tZ72DialegDefObjecteFormulari q;
    q.Tipus = tZ72DialegDefTipusObjecteEditCondicions;
    q.Name = L("Expresion_Condiciones");
    q.TexteLabelSenseTag = Tx(id, "Condiciones");
    q.TaulesCondicions = L(taula);
    q.TipusEdit = tCaracter;
    q.AdmetBuit = true;
    return q;
}
// Where the labels start (row, column) and how many copies: a positive number from 1 to maxim.
inline tZ72DialegDefObjecteFormulari Etiquetes(const char* nom, int id, const char* text, int x, int maxim)
{
    tZ72DialegDefObjecteFormulari q;
    q.Tipus = tZ72DialegDefTipusObjecteEdit;
    q.Name = L(nom);
    q.TexteLabelSenseTag = Tx(id, text);
    q.CoordenadaX = x;
    q.TipusEdit = tNumericPositiu;
    q.Longitud = maxim > 99 ? 3 : 2;
    q.LongitudMaxima = q.Longitud;
    q.ValorPredefinit = L("1");
    q.Minim = 1;
    q.Maxim = maxim;
    return q;
}

}  // namespace kdpreguntes
