/*
 * Gives the receipt reports their common base: it reads the user's answers, registers text
 * functions in a report's evaluator, fixes the language of each row, and handles working tables
 * and PDF output. Answers come in as variants and go through one text conversion, from which whole
 * numbers are then parsed. The functions registered in the evaluator are called back while a
 * report runs and find their report again from their arguments and the current row. State that
 * must outlast a call sits in the report's own variables object, which is created on first use. A
 * working table has to be created and filled before the report is pointed at it.
 */
#include "KD.Informes.Cobraments.Rebuts.Comu.h"

#include "KD.Defs.FilaInforme.h"
#include "KD.Defs.Textos.h"
#include "Llistats.Motor.AdaptacioSQL.h"
#include "Llistats.Motor.Avaluador.h"
#include "Llistats.Motor.Fitxer.h"
#include "Z72.Controls.FormaPago.h"
#include "Z72.Controls.Idioma.h"
#include "Z72.Core.ConfigBlobs.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.Data.h"
#include "Z72.Core.Glob.h"
#include "Z72.Llistats.ArxiuMasters.h"
#include "Z72.Util.DataResposta.h"
#include "Z72.Util.Dates.h"
#include "Z72.Util.Exception.h"
#include "Z72.Util.Money.h"
#include "Z72.Util.Text.h"

#include <QDomDocument>
#include <QFile>

namespace {

QString L(const char* t) { return QString::fromLatin1(t); }

// Yields a report only when it has both a document and an evaluator, so the functions below
// dereference the two without testing them again.
tLLInforme* Informe(void* const* v, int h)
{
    tLLInforme* i = InformeDeLaFuncio(v, h);
    return i != nullptr && i->Document() != nullptr && i->Avaluador ? i : nullptr;
}

// A field that the current row lacks gives an empty string, so a format whose query omits it still
// prints.
QString ValorFila(tLLInforme& i, const char* camp)
{
    tKDFilaAvaluador f(i.Avaluador.get());
    return f.TeCamp(L(camp)) ? f.Valor(L(camp)).toString() : QString();
}

void FnNomRemesa(void* const* v, int h, QString& r, const char* prefix)
{
    r.clear();
    tLLInforme* i = Informe(v, h);
    if (i == nullptr)
        return;
    // The remittance code is taken from R_REM_BCO of the current row; the string argument declared
    // at registration is not what selects the bank.
    r = DescripcioBancRemesa(L(prefix), ValorFila(*i, "R_REM_BCO"), i->Document()->ThreadZ72Ptr);
}
void FnNOM_REM_CB(void* const* v, int h, QString& r) { FnNomRemesa(v, h, r, "IDDLG_KDCBGR"); }
void FnNOM_REM_PA(void* const* v, int h, QString& r) { FnNomRemesa(v, h, r, "IDDLG_KDPAGR"); }

void FnFORMPAG(void* const* v, int h, QString& r)
{
    r.clear();
    tLLInforme* i = Informe(v, h);
    if (i == nullptr)
        return;
    const QString codi = ValorFila(*i, "R_FOR_PAGO").trimmed();
    const int idioma = i->NumeroIdioma;
    // Languages 1 to 3 are passed on explicitly; any other number, such as 0, asks for the text
    // with the third flag set and no language.
    r = idioma >= 1 && idioma <= 3 ? TextFormaPago(codi, false, false, idioma) : TextFormaPago(codi, false, true, 0);
}

void Registra(tLLInforme& i, const char* nom, std::vector<TQexDataType> entrades, TQexStringFunction f)
{
    // A name already present is left as it is, so registering twice on the same report adds
    // nothing.
    if (!i.Avaluador || i.Avaluador->Functions().IndexOf(L(nom)) >= 0)
        return;
    TFunctionRecord r;
    tLLAvaluador::FunctionRecordPredefinit(r);
    r.Name = L(nom);
    r.InputDataTypes = std::move(entrades);
    r.ResultType = rdtString;
    r.Function.S = f;
    i.Avaluador->AfegeixFuncio(r, static_cast<tLLComponent*>(&i));
}

}  // namespace

// Variables of another type are replaced, which destroys them and leaves references to them
// dangling. Later calls return the same object until something else replaces it.
tKDCBREVariables& VariablesRebuts(tLLInforme& parInforme)
{
    auto* v = dynamic_cast<tKDCBREVariables*>(parInforme.Variables.get());
    if (v == nullptr) {
        parInforme.Variables = std::make_unique<tKDCBREVariables>();
        v = static_cast<tKDCBREVariables*>(parInforme.Variables.get());
    }
    return *v;
}

namespace {
// A number question answers with an amount, which has no text of its own as a variant.
QString TextValorResposta(const QVariant& v)
{
    if (v.metaType() != QMetaType::fromType<Money>())
        return v.toString().trimmed();
    const Money m = v.value<Money>();
    // A whole amount is written without decimals so that EnterResposta can parse it: an answer of
    // 5 gives "5", while 5.25 gives "5.2500", which is refused there as not whole.
    return m.units() % Money::Scale == 0 ? QString::number(m.units() / Money::Scale) : QString::number(m.toDouble(), 'f', 4);
}
}  // namespace

QString TextResposta(const tZ72Opcions& parOpcions, const char* parNom)
{
    return TextValorResposta(parOpcions.fBuscaValorOpcio(L(parNom)));
}

// An empty answer sets the value to 0 and returns parBuitEsZero, so the caller decides whether
// blank is acceptable. Text that is not a whole number, such as "12a", returns false, also with 0
// in the value.
bool EnterResposta(const tZ72Opcions& parOpcions, const char* parNom, qint64& parValor, bool parBuitEsZero)
{
    const QVariant v = parOpcions.fBuscaValorOpcio(L(parNom));
    const QString t = TextValorResposta(v);
    if (t.isEmpty()) {
        parValor = 0;
        return parBuitEsZero;
    }
    bool ok = false;
    parValor = t.toLongLong(&ok);
    return ok;
}

QDate DataRespostaRebuts(const tZ72Opcions& parOpcions, const char* parNom)
{
    return DataDeResposta(parOpcions.fBuscaValorOpcio(L(parNom)));
}

QString ConstantSQL(const QString& parText) { return dal::QuoteString(parText); }

// The user's working date takes precedence; today's date serves when there is no global object or
// its date is invalid.
QDate DataTreballRebuts()
{
    const QDateTime d = ExisteixGLOB() ? GLOB().DataUsuari() : QDateTime();
    return d.isValid() ? d.date() : QDate::currentDate();
}

QString ValorEmpresa(tZ72DadesDeThread* parThread, const char* parCamp)
{
    if (parThread == nullptr)
        return {};
    // Any exception while reading the setting becomes an empty string, so callers cannot tell a
    // failed read from a blank value.
    try {
        return parThread->ValorINI(L(parCamp)).toString().trimmed();
    } catch (...) {
        return {};
    }
}

QString TextIdiomaInforme(int parIdioma, int parId, const char* parReserva)
{
    QString t;
    if (parIdioma >= 1 && parIdioma <= 3)
        t = IdiomaLlistats(parIdioma).LlegeixText(parId);
    else
        t = TextIdiomaOReserva(parId, QString::fromUtf8(parReserva));
    // A text equal to its own number counts as not found: if text 120 comes back as "120", the
    // fallback is used.
    return t.isEmpty() || t == QString::number(parId) ? QString::fromUtf8(parReserva) : t;
}

QString DescripcioBancRemesa(const QString& parPrefix, const QString& parRemesa, tZ72DadesDeThread* parThread)
{
    // The code is cut to two characters and padded on the left with zeros: "5" gives "05", "1234"
    // gives "12" and an empty code gives "00".
    const QString ident = parPrefix + parRemesa.trimmed().left(2).rightJustified(2, u'0');
    const QString usuari = parThread != nullptr && !parThread->LUsuari().isEmpty() ? parThread->LUsuari()
                           : ExisteixGLOB()                                      ? GLOB().LUsuari()
                                                                                 : QString();
    std::unique_ptr<QDomDocument> xml;
    // The reader refuses any document with a type declaration: no entity is expanded or fetched.
    if (!LlegeixConfiguracioXML(4, ident, usuari, parThread, xml) || !xml)
        return {};
    const QDomElement controls = xml->documentElement().firstChildElement(L("controles"));
    for (QDomElement e = controls.firstChildElement(L("edit")); !e.isNull(); e = e.nextSiblingElement(L("edit")))
        if (e.firstChildElement(L("nombre")).text() == QLatin1String("Descripcion_Banco"))
            return e.firstChildElement(L("text")).text();
    return {};
}

void RegistraFuncioNOM_REM_CB(tLLInforme& parInforme) { Registra(parInforme, "NOM_REM_CB", {rdtString}, FnNOM_REM_CB); }
void RegistraFuncioNOM_REM_PA(tLLInforme& parInforme) { Registra(parInforme, "NOM_REM_PA", {rdtString}, FnNOM_REM_PA); }
void RegistraFuncioFORMPAG(tLLInforme& parInforme) { Registra(parInforme, "FORMPAG", {}, FnFORMPAG); }

void RegistraFuncionsComercials(tLLInforme& parInforme, bool parFactura, bool parFormata)
{
    if (!parInforme.Avaluador)
        return;
    auto registra = [&](void (*f)(TFunctionRecord&)) {
        TFunctionRecord r;
        // The record is filled in first because its name, needed for the duplicate check, is known
        // only afterwards.
        f(r);
        if (parInforme.Avaluador->Functions().IndexOf(r.Name) < 0)
            parInforme.Avaluador->AfegeixFuncio(r, static_cast<tLLComponent*>(&parInforme));
    };
    if (parFactura)
        registra(&RegistraFuncioF_FACTURA);
    if (parFormata)
        registra(&RegistraFuncioFORMATA);
}

// The row's language counts only if the company uses languages and the value is 1 to 3. With the
// flag set, "2" gives 2, while "4" or an empty value gives the default.
int IdiomaDelRegistre(bool parIdiomesEmpresa, const QVariant& parIdiomaFila, int parPredefinit)
{
    bool ok = false;
    const int idioma = parIdiomaFila.toString().trimmed().toInt(&ok);
    if (parIdiomesEmpresa && ok && idioma >= 1 && idioma <= 3)
        return idioma;
    return parPredefinit;
}

void InstallaIdiomaPerRegistre(tLLInforme& parInforme)
{
    // The default is captured by value before any row changes NumeroIdioma. Reading it later would
    // make a row without a language inherit the one of the row before.
    const int predefinit = parInforme.NumeroIdioma;
    if (parInforme.Avaluador)
        parInforme.Avaluador->AfegeixVariable(L("IDIOMA_PREDEFINIDO"), qint32(predefinit));
    tZ72DadesDeThread* thread = parInforme.Document() != nullptr ? parInforme.Document()->ThreadZ72Ptr : nullptr;
    const bool idiomes = ValorEmpresa(thread, "I_IDIOMAS").toUpper() == QLatin1String("S");
    // This assignment replaces any filter function the report already had.
    parInforme.FuncioFiltreNoSql = [idiomes, predefinit](tLLInforme& i, const tZ72Opcions&, tLLSalta) {
        if (!i.Avaluador)
            return;
        tKDFilaAvaluador f(i.Avaluador.get());
        i.NumeroIdioma = IdiomaDelRegistre(idiomes, f.TeCamp(L("C_IDIOMA")) ? f.Valor(L("C_IDIOMA")) : QVariant(), predefinit);
    };
}

tZ72DadesDeThread* ThreadInforme(tLLInforme& parInforme)
{
    // A report with a document always takes the document's thread, even a null one; its own thread
    // is used only without a document.
    return parInforme.Document() != nullptr ? parInforme.Document()->ThreadZ72Ptr : parInforme.ThreadZ72Ptr;
}

QDate DataDeValor(const QVariant& parValor)
{
    if (parValor.typeId() == QMetaType::QDateTime)
        return parValor.toDateTime().date();
    return parValor.toDate();
}

QString SQLInformeSubstituida(tLLInforme& parInforme, const QString& parSQL)
{
    tZ72DadesDeThread* thread = ThreadInforme(parInforme);
    // The order matters: the options are resolved first, and each engine adaptation then works on
    // the text left by the previous step.
    QString sql = AdaptaSQLSegonsOpcions(parSQL, parInforme.Opcions);
    sql = AdaptaSQLaFnQ8(sql, thread);
    return AdaptaSQLaMySQL(sql, thread);
}

MemoryTable* CreaTaulaTreball(tLLInforme& parInforme, const tZ72DefTaula& parDef)
{
    tKDCBREVariables& v = VariablesRebuts(parInforme);
    try {
        // A table of the same name from an earlier run is freed first, so pointers kept from that
        // run must not be used again. On an exception the error is recorded in the report and null
        // is returned, which callers must test.
        if (v.Connexio)
            if (MemoryTable* t = v.Connexio->Table(parDef.Nom))
                v.Connexio->FreeTable(t);
        return CreaTaulaTemporal(v.Connexio, parDef, false);
    } catch (const std::exception& e) {
        parInforme.RegistraErrorFormula(parInforme, QString::fromStdString(e.what()));
        return nullptr;
    }
}

void LlegeixDeTaulaTreball(tLLInforme& parInforme, MemoryTable& parTaula)
{
    // The report keeps only a pointer to the table's connection, so the table and its connection
    // must stay alive until the report has finished reading.
    parInforme.ConnexioSQL = &parTaula.Connection().Connection();
    // The working table is read on the local engine: no adaptation to the company's engine.
    parInforme.ThreadZ72Ptr = nullptr;
    parInforme.ParametresSQL.clear();
    // Rows are read in rowid order, normally that of insertion, so the table must be filled in the
    // order in which it is to print.
    parInforme.SQL = QStringLiteral("SELECT * FROM ") + parTaula.Name() + QStringLiteral(" ORDER BY rowid");
}

// Only trailing spaces of strings are removed: "  AB  " becomes "  AB". Values of other types pass
// through unchanged.
QVariant ValorPerTaula(const QVariant& parValor)
{
    if (parValor.typeId() == QMetaType::QString) {
        QString t = parValor.toString();
        while (t.endsWith(u' '))
            t.chop(1);
        return t;
    }
    return parValor;
}

// Returns null when the format is not found or cannot be read; otherwise the caller owns the
// document.
std::unique_ptr<tLLDocument> CarregaFormatRebuts(const QString& parNom, tZ72DadesDeThread* parThread)
{
    auto doc = std::make_unique<tLLDocument>();
    doc->ThreadZ72Ptr = parThread;
    QByteArray format;
    if (!DonaLlistatMaster(parNom, format) || !LlegeixDocumentLlistat(*doc, format, nullptr, true, nullptr))
        return nullptr;
    return doc;
}

bool ImprimeixAPdf(tLLDocument& parDocument, dal::Connection& parConnexio, const tZ72Opcions& parRespostes,
                   const QString& parFitxer)
{
    // The export settings go into a copy, so the caller's answers stay unchanged and can serve for
    // another print.
    tZ72Opcions o = parRespostes;
    o.fPosaValorOpcio(L("{NombreFicheroExportacion}"), parFitxer);
    o.fPosaValorOpcio(L("{NoMostrarMensajeNoHayDatos}"), L("S"));
    if (!parDocument.InicialitzaImprimir(&parConnexio, o, tLLTDIExportPDF, static_cast<QIODevice*>(nullptr)))
        return false;
    // The next page is requested before each test, and printing stops at page -1 or once the
    // document reports itself complete.
    for (int p = parDocument.DonaSeguentPlanaaImprimir(); !parDocument.EstaTotImpres() && p != -1;
         p = parDocument.DonaSeguentPlanaaImprimir())
        parDocument.ImprimirPlana(p, nullptr, nullptr);
    parDocument.FinalitzaImprimir();
    // The result tells whether the file exists once printing has been closed, not whether each
    // page succeeded.
    return QFile::exists(parFitxer);
}
