/*
 * Holds the logic behind choosing, creating and deleting a company, without any window code.
 * Companies travel as separator-delimited entries, which are parsed into rows and composed again
 * when details are requested. Empreses gives rows that have only year and number, and CompletaInfo
 * then fills in name and status over repeated calls until no row is pending. An empty status is
 * what marks a row as still to be asked, so every path that settles a row must give it one. Years
 * and numbers are compared as text, which works because both are kept as four digits.
 */
#include "Z72.Operacions.SeleccioEmpresa_B.h"

#include "Z72.Core.Data.h"
#include "Z72.Core.Driver.h"
#include "Z72.Core.Glob.h"
#include "Z72.Defs.DretsAcces.h"
#include "Z72.Util.Text.h"

#include <algorithm>

// May stay empty; EsborraEmpresa then deletes without reporting an event.
std::function<void(int parTipus, const QString& parTitol, const QStringList& parLinies)> OnAfegeixEsdeveniment;

namespace {

constexpr QChar kSep = SeparadorLlistaDriver;

// Four digits, or empty.
QString QuatreDigits(const QString& parText)
{
    const QString t = parText.trimmed();
    if (t.isEmpty() || t.size() > 4 || !NomesDigits(t))
        return QString();
    // Pads on the left: "7" becomes "0007" and "0" becomes "0000", which the validators refuse on
    // their own account.
    return t.rightJustified(4, u'0');
}

QString Opcio(const tZ72Opcions& parOpcions, const QString& parNom)
{
    return parOpcions.fBuscaValorOpcio(parNom).toString();
}

// Empty text, or anything other than "S" in either case, counts as no.
bool OpcioS(const tZ72Opcions& parOpcions, const QString& parNom)
{
    return Opcio(parOpcions, parNom).trimmed().compare(QLatin1String("S"), Qt::CaseInsensitive) == 0;
}

}  // namespace

// Writing the separator as a slash, "2024/0001/" gives three parts with an empty tail and
// "2024/0001/Name/OK" gives four. "2024/0001" gives two and is refused. Use parResultat only after
// true: it is reset at the start and may be partly filled when the year or the number turns out
// empty.
bool LlegeixEntradaEmpresa(const QString& parEntrada, tZ72EntradaEmpresa& parResultat)
{
    parResultat = tZ72EntradaEmpresa();
    const QStringList parts = parEntrada.split(kSep);
    // A company entry splits into year, number and an empty tail; an information entry into
    // year, number, name and status.
    if (parts.size() != 3 && parts.size() != 4)
        return false;
    if (parts.size() == 3 && !parts.at(2).isEmpty())
        return false;
    parResultat.Exercici = parts.at(0).trimmed();
    parResultat.NumEmpresa = parts.at(1).trimmed();
    if (parResultat.Exercici.isEmpty() || parResultat.NumEmpresa.isEmpty())
        return false;
    if (parts.size() == 4) {
        parResultat.Nom = parts.at(2).trimmed();
        parResultat.Estat = parts.at(3).trimmed();
        // Set by the shape of the entry, so it is true even when name and status are both blank.
        parResultat.AmbInfo = true;
    }
    return true;
}

// The closing separator is required: it produces the empty third part by which
// LlegeixEntradaEmpresa recognises a company entry.
QString ComposaEntradaEmpresa(const QString& parExercici, const QString& parNumEmpresa)
{
    return FormataExercici(parExercici.trimmed()) + kSep + FormataNumEmpresa(parNumEmpresa.trimmed()) + kSep;
}

// Continues after the closing separator of the short form, which makes four parts. A name
// containing the separator would make five, and the entry could not be read back.
QString ComposaEntradaInfoEmpresa(const tZ72EntradaEmpresa& parEntrada)
{
    return ComposaEntradaEmpresa(parEntrada.Exercici, parEntrada.NumEmpresa) + parEntrada.Nom + kSep
           + parEntrada.Estat;
}

// "12" gives "0012"; "0", "12345" and "A1" are refused and leave parNumEmpresa empty.
bool ValidaNumEmpresa(const QString& parText, QString& parNumEmpresa)
{
    parNumEmpresa = QuatreDigits(parText);
    if (parNumEmpresa.isEmpty() || parNumEmpresa == QLatin1String("0000")) {
        parNumEmpresa.clear();
        return false;
    }
    return true;
}

// Stricter than the company number: nothing is padded, so "24" is refused. Short years have to go
// through CompletaExercici first.
bool ValidaExercici(const QString& parText, QString& parExercici)
{
    const QString t = parText.trimmed();
    parExercici.clear();
    if (t.size() != 4 || !NomesDigits(t) || t == QLatin1String("0000"))
        return false;
    parExercici = t;
    return true;
}

// Borrows the missing leading digits from the working year, or from today's when that date is not
// valid. With 2025, "24" takes "20" and becomes "2024", and "5" takes "202" and becomes "2025".
// Other text comes back just trimmed, so the result still needs ValidaExercici.
QString CompletaExercici(const QString& parText, const QDate& parDataTreball)
{
    const QString t = parText.trimmed();
    if (t.isEmpty() || t.size() >= 4 || !NomesDigits(t))
        return t;
    const QString any = FormataExerciciEnter(parDataTreball.isValid() ? parDataTreball.year() : QDate::currentDate().year());
    return any.left(4 - t.size()) + t;
}

// --- tZ72SeleccioEmpresa_B ---

tZ72SeleccioEmpresa_B::tZ72SeleccioEmpresa_B(tZ72GLOB& parGlob, const tZ72Opcions& parOpcions, bool parEsCreacio)
    : EsCreacioEmpreses(parEsCreacio), fGlob(parGlob)
{
    // Read first because ProgramaPropi depends on it; an empty code means the running program.
    Programa2 = Opcio(parOpcions, QStringLiteral("programa2")).trimmed();
    ProgramaPropi = Programa2.isEmpty() || Programa2 == fGlob.Programa2();
    const QString comprova = Opcio(parOpcions, QStringLiteral("comprobarprograma")).trimmed();
    // Unlike the plain yes/no options, this one counts as yes when it is not given.
    ComprovaPrograma = comprova.isEmpty() || OpcioS(parOpcions, QStringLiteral("comprobarprograma"));
    NomesBuscar = OpcioS(parOpcions, QStringLiteral("nomesbuscar"));
    MostrarNNNN = OpcioS(parOpcions, QStringLiteral("mostrarNNNN"));
    OcultarActiva = OpcioS(parOpcions, QStringLiteral("ocultaractiva"));
    // Also on by default: only an explicit "N" forbids changing the year.
    PermetCanviarAny = Opcio(parOpcions, QStringLiteral("permetcanviarAny")).trimmed().compare(
                           QLatin1String("N"), Qt::CaseInsensitive) != 0;
    BloquejarUnitat = OpcioS(parOpcions, QStringLiteral("bloquejarunitat"));
    MostrarTransformar = OpcioS(parOpcions, QStringLiteral("mostrartransformarZ61"));
    const QString any = Opcio(parOpcions, QStringLiteral("any")).trimmed();
    AnyOpcio = any.isEmpty() ? QString() : FormataExercici(any);
}

// The year is locked when changing it is forbidden, or when the companies belong to another
// program and the program check is on.
bool tZ72SeleccioEmpresa_B::AnyHabilitat() const
{
    return PermetCanviarAny && !(!ProgramaPropi && ComprovaPrograma);
}

// The result is never empty. Sorting as text gives chronological order because each year has four
// digits. For creation, databases of 2023 and 2022 with working year 2024 and today in 2025 give
// 2022, 2023, 2024, 2025.
QStringList tZ72SeleccioEmpresa_B::Exercicis(const QDate& parDataTreball, const QDate& parAvui) const
{
    QStringList llista;
    for (const QString& any : fGlob.ThreadPrincipal->DonaLlistaExercicisBDComu(Programa2))
        if (const QString a = QuatreDigits(any); !a.isEmpty())
            llista << a;
    if (EsCreacioEmpreses) {
        if (parDataTreball.isValid())
            llista << FormataExerciciEnter(parDataTreball.year());
        llista << FormataExerciciEnter(parAvui.year());
    }
    llista.removeDuplicates();
    llista.sort();
    if (llista.isEmpty())
        llista << FormataExerciciEnter(parAvui.year());
    return llista;
}

// The year from the options wins over the year of the open company, and the working date is the
// last resort. When creating companies the working date replaces both.
QString tZ72SeleccioEmpresa_B::ExerciciInicial(const QDate& parDataTreball) const
{
    QString any = AnyOpcio;
    if (any.isEmpty())
        any = fGlob.ThreadPrincipal->Exercici().trimmed();
    if (EsCreacioEmpreses || any.isEmpty())
        any = FormataExerciciEnter(parDataTreball.isValid() ? parDataTreball.year() : QDate::currentDate().year());
    return any;
}

// An unknown year selects the last entry, the latest one in a list from Exercicis. An empty list
// gives -1.
int tZ72SeleccioEmpresa_B::IndexExercici(const QStringList& parLlista, const QString& parExercici)
{
    const qsizetype i = parLlista.indexOf(parExercici);
    return int(i >= 0 ? i : parLlista.size() - 1);
}

QList<tZ72EntradaEmpresa> tZ72SeleccioEmpresa_B::Empreses(const QString& parExercici) const
{
    QList<tZ72EntradaEmpresa> files;
    if (MostrarNNNN) {
        tZ72EntradaEmpresa nnnn;
        nnnn.Exercici = parExercici;
        nnnn.NumEmpresa = QStringLiteral("NNNN");
        // Having a status keeps this row from being pending, so CompletaInfo never asks about it.
        nnnn.Estat = QStringLiteral("OK");
        files << nnnn;
    }
    // A year that is not four digits names no database: no companies.
    QString any;
    if (!ValidaExercici(parExercici, any))
        return files;
    const QString oberta = fGlob.ThreadPrincipal->NumEmpresa().trimmed();
    for (const QString& entrada : fGlob.ThreadPrincipal->DonaCopiaLlistaEmpreses(Programa2, any)) {
        tZ72EntradaEmpresa e;
        if (!LlegeixEntradaEmpresa(entrada, e))
            continue;
        // Compares the number alone, whatever year is being listed.
        if (OcultarActiva && ProgramaPropi && !oberta.isEmpty() && e.NumEmpresa == FormataNumEmpresa(oberta))
            continue;
        // Name and status are dropped even if the entry brought them, so that every company row
        // starts as pending.
        e.Nom.clear();
        e.Estat.clear();
        e.AmbInfo = false;
        files << e;
    }
    return files;
}

// Searches from parInici to the end and then wraps round to the rows before it. With rows 1 and 4
// pending out of five, starting at 2 finds 4 and starting at 5 finds 1. The answer is -1 when none
// is pending.
int tZ72SeleccioEmpresa_B::PrimeraFilaPendent(const QList<tZ72EntradaEmpresa>& parFiles, int parInici)
{
    const auto pendent = [&](int i) { return parFiles.at(i).Nom.isEmpty() && parFiles.at(i).Estat.isEmpty(); };
    for (int i = qMax(0, parInici); i < parFiles.size(); ++i)
        if (pendent(i))
            return i;
    for (int i = 0; i < qMin(parInici, int(parFiles.size())); ++i)
        if (pendent(i))
            return i;
    return -1;
}

// Asks in one request about all pending rows from parFila onwards; earlier rows are left for a
// later call. True means that rows are still pending somewhere in the list and the call should be
// repeated.
bool tZ72SeleccioEmpresa_B::CompletaInfo(QList<tZ72EntradaEmpresa>& parFiles, int parFila) const
{
    if (parFila < 0 || parFila >= parFiles.size())
        return false;
    QStringList demanades;
    QList<int> index;
    for (int i = parFila; i < parFiles.size(); ++i) {
        const tZ72EntradaEmpresa& e = parFiles.at(i);
        if (!e.Estat.isEmpty())
            continue;
        demanades << ComposaEntradaEmpresa(e.Exercici, e.NumEmpresa);
        // Remembers the position of each row asked, so that answers are matched against those rows
        // alone.
        index << i;
    }
    if (demanades.isEmpty())
        return false;
    QStringList respostes;
    try {
        respostes = fGlob.ThreadPrincipal->DonaInfoEmpresesLlista(demanades, Programa2);
    } catch (const std::exception&) {
        // A failed request is treated like an empty answer.
        respostes.clear();
    }
    // With no answer at all, every pending row is marked "ER", including those before parFila, so
    // that the caller stops asking.
    if (respostes.isEmpty()) {
        for (tZ72EntradaEmpresa& e : parFiles)
            if (e.Estat.isEmpty())
                e.Estat = QStringLiteral("ER");
        return false;
    }
    bool algun = false;
    for (const QString& resposta : std::as_const(respostes)) {
        tZ72EntradaEmpresa r;
        if (!LlegeixEntradaEmpresa(resposta, r))
            continue;
        for (int i : std::as_const(index)) {
            tZ72EntradaEmpresa& e = parFiles[i];
            if (e.Exercici == r.Exercici && e.NumEmpresa == r.NumEmpresa) {
                e.Nom = r.Nom;
                // An answer without a status becomes "ER"; left empty, the row would stay pending
                // and be asked again.
                e.Estat = r.Estat.isEmpty() ? QStringLiteral("ER") : r.Estat;
                algun = true;
            }
        }
    }
    // An answer about none of the rows asked would ask the same rows for ever.
    if (!algun)
        parFiles[index.first()].Estat = QStringLiteral("ER");
    // Each request settles at least one row, so repeating the call comes to an end. Rows the
    // answer left out remain pending for the next round.
    return PrimeraFilaPendent(parFiles, 0) >= 0;
}

// Blank fields are told apart from malformed ones by testing them first. parAny and parNum are
// filled only for Valida, in four-digit form. The duplicate check looks at the number alone, so
// parFiles must be the rows of the year being created.
tZ72ValidacioNovaEmpresa tZ72SeleccioEmpresa_B::ValidaNovaEmpresa(const QString& parExercici,
                                                                  const QString& parNumEmpresa,
                                                                  const QList<tZ72EntradaEmpresa>& parFiles,
                                                                  QString& parAny, QString& parNum) const
{
    parAny.clear();
    parNum.clear();
    if (parExercici.trimmed().isEmpty() || parNumEmpresa.trimmed().isEmpty())
        return tZ72ValidacioNovaEmpresa::FaltenDades;
    QString any, num;
    if (!ValidaExercici(parExercici, any) || !ValidaNumEmpresa(parNumEmpresa, num))
        return tZ72ValidacioNovaEmpresa::NoValida;
    for (const tZ72EntradaEmpresa& e : parFiles)
        if (e.NumEmpresa == num)
            return tZ72ValidacioNovaEmpresa::JaExisteix;
    parAny = any;
    parNum = num;
    return tZ72ValidacioNovaEmpresa::Valida;
}

// Program "DQ" skips every year check. For the others the minimum year comes first, then the
// revision year, where zero or less turns that test off. With revision 2024, a historic program
// takes 2024 alone, while any other takes 2024 and later, provided the minimum is met.
tZ72ExerciciNovaEmpresa tZ72SeleccioEmpresa_B::ComprovaExerciciNovaEmpresa(const QString& parExercici) const
{
    if (fGlob.Programa2() == QLatin1String("DQ"))
        return tZ72ExerciciNovaEmpresa::Valid;
    const int any = TextAEnter(parExercici);
    if (any < PrimerExerciciCreable)
        return tZ72ExerciciNovaEmpresa::MassaAntic;
    const int revisio = TextAEnter(fGlob.RevisioProgramaAny());
    if (revisio > 0 && ((fGlob.EsProgramaHistoric && any != revisio) || (!fGlob.EsProgramaHistoric && any < revisio)))
        return tZ72ExerciciNovaEmpresa::AltraRevisio;
    return tZ72ExerciciNovaEmpresa::Valid;
}

// A year and number in the context are not enough: the company connection must be up. Both sides
// go through the same formatting, so surrounding spaces make no difference.
bool tZ72SeleccioEmpresa_B::EsEmpresaOberta(const QString& parExercici, const QString& parNumEmpresa) const
{
    tZ72DadesDeThread& context = *fGlob.ThreadPrincipal;
    if (!context.ConnexioEmpresa().Connected())
        return false;
    return FormataExercici(parExercici.trimmed()) == FormataExercici(context.Exercici().trimmed())
           && FormataNumEmpresa(parNumEmpresa.trimmed()) == FormataNumEmpresa(context.NumEmpresa().trimmed());
}

// Works on the validated four-digit year and number from here on; parNom serves only for the event
// text. False does not say whether the input, the access level or the deletion itself was the
// cause.
bool tZ72SeleccioEmpresa_B::EsborraEmpresa(const QString& parExercici, const QString& parNumEmpresa,
                                           const QString& parNom) const
{
    QString any, num;
    if (!ValidaExercici(parExercici, any) || !ValidaNumEmpresa(parNumEmpresa, num))
        return false;
    // Another company than the open one: the right of deleting companies in that company.
    if (!EsEmpresaOberta(any, num) && NivellAccesEnEmpresa(any, num, 1017) == AcNingun)
        return false;
    if (!fGlob.EsborraEmpresa(any, num))
        return false;
    // Reported only once the deletion has succeeded, so a refused or failed one leaves no event.
    if (OnAfegeixEsdeveniment)
        OnAfegeixEsdeveniment(TipusEsdevenimentEsborratEmpresa, QString::fromLatin1(TitolEsdevenimentEsborratEmpresa),
                              {QStringLiteral("Empresa: ") + num + u' ' + parNom,
                               QStringLiteral("Ejercicio: ") + any});
    return true;
}
