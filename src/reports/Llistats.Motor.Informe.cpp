// The run of a banded report: evaluator set-up, record movement, groups and sums, and the page layout.
#include "Llistats.Motor.AdaptacioSQL.h"
#include "Llistats.Motor.Avaluador.h"
#include "Llistats.Motor.Document.h"
#include "Llistats.Motor.Sortida.h"

#include "Z72.Core.ConnexioConsultes.h"
#include "Z72.Core.Data.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.TaulesTemporals.h"
#include "Z72.Util.Exception.h"
#include "Z72.Util.Text.h"
#include "Z72.FinestresDef.Variables.h"

#include <QIODevice>
#include <QPainter>

#include <algorithm>
#include <climits>
#include <mutex>
#include <cmath>

// Runs a banded report from its query to its finished pages. InicialitzaImprimirInforme resets the
// run and builds a new evaluator; ImprimirPlanaInforme then produces a page at a time, where
// ImprimeixPlana places the heads, ImprimeixBandesCos the body bands and ImprimirBanda a single
// band, using up a zone measured in centimetres. Records are read one ahead through fSalta, so
// that the end of a group is known before its foot prints, and the cursor steps back while the
// foot is printed. The sums follow the same rhythm, with a value before and after the record read
// ahead. This struct holds the data of one run and is dropped when a run starts afresh or its
// query fails to open.
struct tLLInforme::DadesExecucio {
    std::unique_ptr<LocalConnection> connexio;
    MemoryTable* taula = nullptr;  // the rows of the report's query
    std::unique_ptr<dal::Transaction> transaccio;
    std::unique_ptr<dal::Query> query;
    // The other end of the one-record step back: fSalta saves the cursor here before it moves on,
    // and its return moves exchange this pair with the current position. Just one place is
    // remembered, so two returns in a row cancel each other.
    int posGuardada = -1;
    bool eofGuardat = false;
    bool forcaRetallada = false;  // the next body band prints clipped, whatever its height
    bool cosBuit = true;          // no body band printed yet on this page
    // The band formulas as AcumulaSumes last took them, with the bands' items they were taken
    // from: the sums are added at every row.
    std::vector<tLLFormula*> formules;
    // A flat list of each band followed by its components, compared by address in
    // FormulesBandesGuardades. It notices bands or items added, removed or reordered, but it does
    // not look at the contents of an item.
    std::vector<const tLLComponent*> clauFormules;
    // The list a row's sums walk, kept between rows so that its room is not asked for again.
    std::vector<tLLFormula*> formulesDeLaFila;
};

namespace {
// The object given to AfegeixFuncio at registration comes back through the argument array. The
// cast is unchecked, so functions that read it here must be registered with the report, while the
// FnIdent functions are registered with a formula and cast to that.
tLLInforme* InformeDe(void* const* v, int h) { return static_cast<tLLInforme*>(tLLAvaluador::DonaObjecteReferencia(v, h)); }
// An argument that the expression left out, or a null one, reads as empty text. That is how a call
// without the optional group name reaches GrupNom.
QString ArgText(void* const* v, int i, int h) { return i < h && v[i] != nullptr ? *static_cast<const QString*>(v[i]) : QString(); }

qint32 FnPagina(void* const* v, int h) { auto* i = InformeDe(v, h); return i ? i->fNumPlanaActual : 0; }
qint32 FnPaginaInforme(void* const* v, int h) { auto* i = InformeDe(v, h); return i ? i->fNumPlanaLlistat : 0; }
// An empty name means the first group, whereas a name that matches no group gives nullptr; callers
// must tell the two apart from a report with no groups only by the null.
tLLGrupo* GrupNom(tLLInforme* i, const QString& nom) {
    if (i == nullptr || i->Grupos->Count() == 0) return nullptr;
    if (nom.isEmpty()) return i->Grupos->fGetGrupo(0);
    const int idx = i->Grupos->BuscaIdxGrup(nom);
    return idx >= 0 ? i->Grupos->fGetGrupo(idx) : nullptr;
}
// The counter is 1 during the first group, since ImprimeixPlana sets it on the first page, and
// goes up when ImprimeixBandesCos takes up a change. An unknown group answers -1, which a real
// count never gives.
qint32 FnNumeroCambiosGrupo(void* const* v, int h) {
    tLLGrupo* g = GrupNom(InformeDe(v, h), ArgText(v, 0, h));
    return g ? g->ContadorCanvisGrup : -1;
}
// The answer rests on the last test of the group's formula, made on the record read ahead. It is
// false at the end of the data, for an unknown group, and while a detected change has not yet been
// taken up by ImprimeixBandesCos.
bool FnQuedanMasDatosGrupo(void* const* v, int h) {
    tLLInforme* i = InformeDe(v, h);
    if (i == nullptr || i->ArribatRealmentFiBD || i->fArribatEOF) return false;
    tLLGrupo* g = GrupNom(i, ArgText(v, 0, h));
    return g != nullptr && !g->HiHaHagutCanviGrup;
}
bool FnHayPie(void* const* v, int h) { auto* i = InformeDe(v, h); return i && i->fHiHaPeuDeGrupPendentImprimirPaginaAnterior; }
bool FnEOF(void* const* v, int h) { auto* i = InformeDe(v, h); return i && i->fArribatEOF; }
double FnAlturaPendiente(void* const* v, int h) { auto* i = InformeDe(v, h); return i ? i->HeightCmOcupatPerImatgeAnterior : 0; }

// The first column of the first row of a SELECT run alone in a read-only transaction; null on any error.
QVariant PrimerValor(dal::Connection* c, const QString& sql) {
    // The text must come down to a single read statement; anything else comes back empty and the
    // caller gets a null value without the connection being touched.
    const QString s = ExecutaNomesLectura_Comprova(sql);
    if (c == nullptr || s.isEmpty()) return QVariant();
    dal::TransactionOptions o;
    o.readOnly = true;
    dal::Transaction t(*c, o);
    if (!t.Start()) return QVariant();
    dal::Query q(*c, s + QStringLiteral(" {LIMIT(1)}"), &t);
    QVariant r;
    // The value is copied out before the query closes and the transaction is rolled back. Both
    // must be over on return, because the same connection may serve the next formula.
    if (q.Open() && !q.Eof()) r = q.Value(0);
    q.Close();
    t.Rollback();
    return r;
}
// EXEC_SQLC reads the company of the document's thread context, on its connection for user-written SQL;
// a document run without one (a local table) reads the report's own connection.
dal::Connection* ConnexioEmpresaDocument(tLLInforme& i) {
    tLLDocument* d = i.Document();
    if (d != nullptr && d->ThreadZ72Ptr != nullptr) return ConnexioConsultesUsuari(*d->ThreadZ72Ptr);
    return i.ConnexioSQL;
}
void FnExecSqlc(void* const* v, int h, QString& r) {
    tLLInforme* i = InformeDe(v, h);
    const QVariant x = (i != nullptr && i->Document() != nullptr) ? PrimerValor(ConnexioEmpresaDocument(*i), ArgText(v, 0, h)) : QVariant();
    // Money and real values are written by NumeroCurt instead of Qt's own conversion; other types
    // use toString, so a null or failed read becomes empty text.
    if (x.typeId() == qMetaTypeId<Money>()) r = NumeroCurt(x.value<Money>().toDouble());
    else if (x.typeId() == QMetaType::Double) r = NumeroCurt(x.toDouble());
    else r = x.toString();
}
double FnExecSqln(void* const* v, int h) {
    tLLInforme* i = InformeDe(v, h);
    if (i == nullptr) return 0;
    // Unlike EXEC_SQLC, this reads on the report's own connection even when the document has a
    // thread context.
    const QVariant x = PrimerValor(i->ConnexioSQL, ArgText(v, 0, h));
    try {
        if (x.typeId() == qMetaTypeId<Money>()) return x.value<Money>().toDouble();
        // Money counts in ten-thousandths, so a text worth 12.5 has 125000 units and gives 12.5
        // again. Plain numbers also pass through Money below and so come out with its four
        // decimals; a value that cannot be converted ends as 0.
        if (x.typeId() == QMetaType::QString) return double(TextAMoneda(x.toString()).units()) / 10000.0;
        if (x.isValid() && x.canConvert<double>()) return Money::fromDouble(x.toDouble()).toDouble();
    } catch (...) {
    }
    return 0;
}

// Climbs the owners until it meets a report, so it works for an item at any depth. A null item, or
// one that hangs from no report, gives nullptr.
tLLInforme* InformeDeItem(const tLLComponent* c) {
    while (c != nullptr && dynamic_cast<const tLLInforme*>(c) == nullptr) c = c->Owner();
    return const_cast<tLLInforme*>(static_cast<const tLLInforme*>(c));
}
void FnIdentText(void* const* v, int h, QString& r) {
    auto* f = static_cast<tLLFormula*>(tLLAvaluador::DonaObjecteReferencia(v, h));
    tLLInforme* i = InformeDeItem(f);
    // EstaAvaluant stops a formula that names itself, directly or through another one, from
    // calling itself without end: the inner call reads as empty text.
    r = (f == nullptr || i == nullptr || f->EstaAvaluant) ? QString() : f->Avalua(*i).toString();
}
double FnIdentReal(void* const* v, int h) {
    auto* f = static_cast<tLLFormula*>(tLLAvaluador::DonaObjecteReferencia(v, h));
    tLLInforme* i = InformeDeItem(f);
    if (f == nullptr || i == nullptr) return 0;
    if (f->TipoSuma != tLLTipoSumaFormulaNO) {
        // A summed formula answers with its running total instead of being evaluated. In a detail
        // band, or before any band, the total that includes the current record is right; in other
        // bands the record read ahead is already in it, so the earlier total is used. With rows 10
        // and 20 and a next group starting at 5, the group foot finds ValorSumat at 35 and prints
        // 30.
        const bool detall = i->fNumBandaImprimint >= 0 && i->fNumBandaImprimint < i->Bandas->Count() &&
                            i->Bandas->fGetBanda(i->fNumBandaImprimint)->TipoBanda == tLLTB_Detalle;
        return double((detall || i->fNumBandaImprimint < 0 ? f->ValorSumat : f->ValorAnteriorAUltimaSuma).units()) / 10000.0;
    }
    if (f->EstaAvaluant) return 0;
    const QVariant x = f->Avalua(*i);
    return x.toDouble();
}

// Reads the whole number at the start of an option and ignores the rest: " -3" gives -3, "12abc"
// gives 12, and text without a leading number gives 0, never an error.
int EnterOpcio(const QVariant& v) {
    const QString s = v.toString();
    int i = 0;
    while (i < s.size() && s[i] == u' ') ++i;
    bool neg = false;
    if (i < s.size() && (s[i] == u'-' || s[i] == u'+')) neg = s[i++] == u'-';
    // Sixty-four bits leave room for the last step past INT_MAX; the loop stops there and the
    // clamp below brings the value back into the range of int.
    qint64 n = 0;
    while (i < s.size() && s[i].isDigit() && n < INT_MAX) n = n * 10 + s[i++].digitValue();
    n = std::min<qint64>(n, INT_MAX);
    return int(neg ? -n : n);
}

// The values (rows times columns) of a report's rows kept in the process: a million cells of 32
// bytes, their texts beside them; SQLite keeps more rows in less memory.
constexpr qint64 kValorsEnProces = 1000000;

// Depends on the order of the enumeration: any destination declared between these two counts as a
// spreadsheet. EsFullaDesti below uses the same range, so both must change together.
bool EsFullaCalcul(tLLTipusDestiImpressio d) { return d >= tLLTDIExportXLS97 && d <= tLLTDIExportXLSTitols; }
bool EsCsvTxt(tLLTipusDestiImpressio d) { return d == tLLTDIExportCSV || d == tLLTDIExportTXT; }
bool AmbFons(tLLTipusDestiImpressio d) {
    return d == tLLTDIImpressora || d == tLLTDIPreview || d == tLLTDIPreview1SolaFulla || d == tLLTDIExportPDF ||
           d == tLLTDIExporSerialitzat;
}
}  // namespace

// The statement when it is one SELECT (a trailing ";" allowed); an empty text otherwise.
QString ExecutaNomesLectura_Comprova(const QString& parSQL) {
    // Semicolons and blanks are peeled off the end in turns, so a text ending in "; ;" loses both.
    // Whatever semicolon remains separates statements, and the count below turns such a script
    // into an empty text.
    QString s = AdataSQLaNomesLectura(parSQL).trimmed();
    while (s.endsWith(u';')) s = s.chopped(1).trimmed();
    if (s.isEmpty() || dal::SplitScript(s).size() != 1) return QString();
    return s;
}

tLLInforme::tLLInforme(tLLComponent* AOwner) : tLLComponent(AOwner) {
    Fondo = Crea<tLLFondo>();
    Bandas = Crea<tLLBandas>();
    Grupos = Crea<tLLGrupos>();
    // A new report is never without bands: it starts with one of 2 cm. ImprimirPlanaInforme
    // refuses to print a report whose band list is empty.
    Bandas->Afegeix()->HeightCm = 2.0;
}

namespace {

// The owner given to a report's evaluator: the report it belongs to.
class tLLPropietariAvaluador : public QObject {
public:
    explicit tLLPropietariAvaluador(tLLInforme* parInforme) : Informe(parInforme) {}
    tLLInforme* const Informe;
};

// The report language (1 to 3) of the report that owns an evaluator; -1 outside a report.
int IdiomaInformePropietari(QObject* parPropietari) {
    // An evaluator may have any QObject as its parent or none, so the type is checked at run time
    // and a foreign owner gives -1.
    const auto* p = dynamic_cast<const tLLPropietariAvaluador*>(parPropietari);
    return p != nullptr && p->Informe != nullptr ? p->Informe->NumeroIdioma : -1;
}

}  // namespace

// The way back from an evaluator to its report, through the owner object that
// IniciaExpressionsAvaluador makes its parent. An evaluator created elsewhere gives nullptr.
tLLInforme* InformeDeLAvaluador(const tLLAvaluador& parAvaluador) {
    const auto* p = dynamic_cast<const tLLPropietariAvaluador*>(parAvaluador.parent());
    return p != nullptr ? p->Informe : nullptr;
}

tLLInforme::~tLLInforme() {
    FinalitzaImprimirInforme();
    // The evaluator goes before the data because it was handed a pointer to the memory table that
    // fDades owns.
    Avaluador.reset();
    fDades.reset();
}

// Before the first InicialitzaImprimirInforme there is no evaluator, and the expression comes back
// as it was given.
QString tLLInforme::AdaptaExpressioSegonsOpcions(const QString& parExpressio) {
    return Avaluador ? Avaluador->AdaptaExpressioSegonsOpcions(parExpressio, Opcions) : parExpressio;
}

bool tLLInforme::ForcaImpressioRetallada() const { return fDades && fDades->forcaRetallada; }

const tLLPapel::Dispositiu* tLLInforme::DispositiuImpressora() const {
    return Impressora != nullptr ? &Impressora->Dispositiu() : nullptr;
}

void tLLInforme::EscriuExport(const QByteArray& parBytes) {
    if (ExportStream != nullptr) ExportStream->write(parBytes);
}

// --- The cells of an exported row ---------------------------------------------------------------------

namespace {

bool EsCsvTxtDesti(tLLTipusDestiImpressio d) { return d == tLLTDIExportCSV || d == tLLTDIExportTXT; }
bool EsFullaDesti(tLLTipusDestiImpressio d) { return d >= tLLTDIExportXLS97 && d <= tLLTDIExportXLSTitols; }

// The items of a band in the order their cells go out: by line (half a centimetre), then from the left.
std::vector<int> OrdreExportacioItems(const tLLBanda& b) {
    std::vector<std::pair<double, int>> claus;
    for (int i = 0; i < b.ItemCount(); ++i)
        if (const tLLfItem* it = b.Item(i)) claus.emplace_back(std::trunc(it->TopCm * 2) * 10000 + it->LeftCm, i);
    std::stable_sort(claus.begin(), claus.end(), [](const auto& a, const auto& x) { return a.first < x.first; });
    std::vector<int> ordre;
    for (const auto& c : claus) ordre.push_back(c.second);
    return ordre;
}

// The detail column a cell of a group or total row goes under: the one its left edge falls in, else the
// one it overlaps most, else the nearest.
int ColumnaDetall(const tLLfItem& it, const std::vector<const tLLFormula*>& columnes) {
    // Widths are raised to at least 0.01 cm so that an item of no width can still overlap a
    // column.
    const double l = it.LeftCm, r = it.LeftCm + std::max(it.WidthCm, 0.01);
    int millor = -1;
    double millorSolapa = 0, millorDistancia = -1;
    int propera = 0;
    for (int c = 0; c < int(columnes.size()); ++c) {
        const double cl = columnes[size_t(c)]->LeftCm, cr = cl + std::max(columnes[size_t(c)]->WidthCm, 0.01);
        // Landing in a column decides at once, with 0.05 cm of tolerance on its left. With columns
        // at 0 to 3 and 5 to 8, a cell starting at 4.97 takes the second. One from 3.5 to 5.5
        // starts in neither but overlaps the second, and one from 3.2 to 4 touches none and takes
        // the second as well, its left edge being 1.8 away against 3.2.
        if (l >= cl - 0.05 && l < cr) return c;
        const double solapa = std::min(r, cr) - std::max(l, cl);
        if (solapa > millorSolapa) {
            millorSolapa = solapa;
            millor = c;
        }
        const double dist = std::fabs(cl - l);
        if (millorDistancia < 0 || dist < millorDistancia) {
            millorDistancia = dist;
            propera = c;
        }
    }
    // With no columns at all the result is 0, so the caller gets a usable index in every case.
    return millor >= 0 ? millor : propera;
}

}  // namespace

bool tLLInforme::ExportaAmbTitols() const {
    return TipusDestiImpressio == tLLTDIExportXLS97Titols || TipusDestiImpressio == tLLTDIExportXLSTitols;
}

// Moves the next cell to a given column. A spreadsheet can jump to it in either direction, but a
// text line can just be filled forwards, which is why Imprimir hands over its cells from left to
// right.
void tLLInforme::PosaColumnaExportacio(int parColumna) {
    if (parColumna < 0) return;
    if (EsFullaDesti(TipusDestiImpressio)) {
        ExportXLSColumnaActual = quint32(parColumna);
        return;
    }
    if (!EsCsvTxtDesti(TipusDestiImpressio)) return;
    while (ExportCSVColumna < parColumna) {
        const qint32 k = ExportCSVColumna;
        // ExportaCellaBuida advances ExportCSVColumna, which is what ends this loop. Going to
        // column 2 on a new CSV line writes nothing for the first blank and a separator for the
        // second; the cell then adds its own, giving two separators before its text. Columns past
        // the detail's count as one character wide.
        ExportaCellaBuida(k < qint32(ExportColumnesDetall.size()) ? ExportColumnesDetall[size_t(k)]->AmpladaExportacio(*this) : 1);
    }
}

void tLLInforme::EscriuTitolsExportacio(const tLLFormula* parFormula, int parColumna) {
    if (ExportXLS == nullptr || !ExportaAmbTitols()) return;
    // When some formula has an export width, or there are no detail columns, each title is written
    // as its cell passes on the first row. Labels come here with no formula and so leave no title.
    if (!SenseAmpladesExportacio || ExportColumnesDetall.empty()) {
        if (ExportXLSFilaActual == 0 && parFormula != nullptr)
            ExportXLS->EscriuText(0, parColumna, parFormula->TitolColumna(*this));
        return;
    }
    // One row of titles, the detail's, whichever row comes first.
    if (ExportTitolsEscrits) return;
    // Marked before writing so that the detail's titles go out once per sheet; ImprimirBanda
    // clears the mark when it opens another sheet.
    ExportTitolsEscrits = true;
    for (size_t c = 0; c < ExportColumnesDetall.size(); ++c)
        ExportXLS->EscriuText(0, int(c), ExportColumnesDetall[c]->TitolColumna(*this));
    ExportXLSColumnesCount = std::max<qint32>(ExportXLSColumnesCount, qint32(ExportColumnesDetall.size()));
}

void tLLInforme::ExportaTextCella(const QString& parText, qint32 parAmplada) {
    if (EsFullaDesti(TipusDestiImpressio)) {
        if (ExportXLS == nullptr || Document() == nullptr) return;
        const int col = int(ExportXLSColumnaActual);
        EscriuTitolsExportacio(nullptr, col);
        // Titles occupy row 0, so data rows move down by one. ExportXLSFilaActual itself keeps
        // counting data rows and does not include the title.
        ExportXLS->EscriuText(int(ExportXLSFilaActual) + (ExportaAmbTitols() ? 1 : 0), col, parText);
        ++ExportXLSColumnaActual;
        ExportXLSColumnesCount = std::max<qint32>(ExportXLSColumnesCount, qint32(ExportXLSColumnaActual));
    } else if (EsCsvTxtDesti(TipusDestiImpressio)) {
        QString sortida;
        if (TipusDestiImpressio == tLLTDIExportTXT) {
            sortida = OmpleDreta(parText, std::abs(parAmplada));
        } else {
            // Each CSV field is quoted and its inner quotes are doubled, so a"b is written as
            // "a""b". Separators and line breaks inside a text therefore stay within the field.
            sortida = u'"' + QString(parText).replace(u'"', QStringLiteral("\"\"")) + u'"';
            // The separator is written before a cell, not after it, so the first cell on a line
            // has none and the line does not end with one.
            if (ExportLineaPlena)
                sortida.prepend(Opcions.ExisteixOpcio(QStringLiteral("{CaracterSeparadorCSV}"))
                                    ? Opcions.fBuscaValorOpcio(QStringLiteral("{CaracterSeparadorCSV}")).toString()
                                    : QStringLiteral(","));
        }
        EscriuExport(TextOEM(sortida));
        ++ExportCSVColumna;
    } else {
        return;
    }
    // This mark tells ImprimirBanda that the band wrote something and that its row must be closed.
    // Destinations that are not exports return before reaching it.
    ExportLineaPlena = true;
}

// Keeps the place of a cell without a value. In a spreadsheet the column just advances and nothing
// is written but the title; in text the width is filled with blanks, and in CSV a separator goes
// out if the line has already begun. The row still counts as written.
void tLLInforme::ExportaCellaBuida(qint32 parAmplada, const tLLFormula* parFormula) {
    if (EsFullaDesti(TipusDestiImpressio)) {
        EscriuTitolsExportacio(parFormula, int(ExportXLSColumnaActual));
        ++ExportXLSColumnaActual;
        ExportXLSColumnesCount = std::max<qint32>(ExportXLSColumnesCount, qint32(ExportXLSColumnaActual));
    } else if (EsCsvTxtDesti(TipusDestiImpressio)) {
        QByteArray b;
        if (TipusDestiImpressio == tLLTDIExportTXT)
            b = QByteArray(std::abs(parAmplada), ' ');
        else if (ExportLineaPlena)
            b = Opcions.ExisteixOpcio(QStringLiteral("{CaracterSeparadorCSV}"))
                    ? Opcions.fBuscaValorOpcio(QStringLiteral("{CaracterSeparadorCSV}")).toString().toLatin1()
                    : QByteArray(",");
        EscriuExport(b);
        ++ExportCSVColumna;
    } else {
        return;
    }
    ExportLineaPlena = true;
}

// Prepares a run and tells whether the report is to be printed at all. The order matters: the
// options and the language must be in place before the evaluator is built, because its variables
// are filled from them, and the evaluator must exist before Previ and the print condition.
bool tLLInforme::InicialitzaImprimirInforme(dal::Connection* parConnexioSQL, const tZ72Opcions& parOpcions,
                                           tLLTipusDestiImpressio parTipusDestiImpressio, tLLImpressora* parImpressora,
                                           tLLExportPDF* parExportPDF, tLLLlibreExportacio* parExportXLS,
                                           QIODevice* parStreamDesti) {
    ExportXLSFilaActual = ExportXLSColumnaActual = 0;
    ExportXLSColumnesCount = 0;
    SeguentPautatGris = false;
    fFormulaCondicionImpresionMembretes_NumExpressio = -1;
    fUltimaBandaImpresa = 0;
    ConnexioSQL = parConnexioSQL;
    Opcions = parOpcions;
    Pautat = parTipusDestiImpressio == tLLTDIPreview ||
             Opcions.fBuscaValorOpcio(QStringLiteral("{Pautado}")).toString().toUpper() == QLatin1String("S");
    MembreteEnBlanc = Opcions.fBuscaValorOpcio(QStringLiteral("{MembreteEnBlanco}")).toString().toUpper() == QLatin1String("S");
    NumeroIdioma = 1;
    if (Opcions.ExisteixOpcio(QStringLiteral("{NumeroIdioma}")) &&
        EnterOpcio(Opcions.fBuscaValorOpcio(QStringLiteral("{NumeroIdioma}"))) > 0)
        NumeroIdioma = EnterOpcio(Opcions.fBuscaValorOpcio(QStringLiteral("{NumeroIdioma}")));
    TipusDestiImpressio = parTipusDestiImpressio;
    fUsuariHaCancelatImpressio = false;
    // ImprimeixPlana adds one before it works, so the first page carries exactly
    // OffsetNumPlanaDocument, the number by which it recognises the start of the data. With an
    // offset of 1 the counter goes from 0 to 1.
    fNumPlanaActual = OffsetNumPlanaDocument - 1;
    fNumPlanaLlistat = 0;
    EstatProcesImpressio = tLLepi_Pendent;
    fNumBandaImprimint = -1;
    fDarrerResultatPlana = true;
    ErrorsFormules.clear();
    for (int b = 0; b < Bandas->Count(); ++b) {
        tLLBanda* banda = Bandas->fGetBanda(b);
        if (banda->TipoBanda == tLLTB_CabeceraGrupo) banda->CalImprimirPerCanviGrup = tLLBCalImprimirPerCanviGrup_Si;
        // The cell order and columns that Imprimir keeps on a band depend on the destination and
        // on the detail columns of this run, so those of an earlier run must go.
        banda->OrdenExportacion.clear();
        banda->ColumnesExportacio.clear();
    }
    if (tLLDocument* d = Document();
        d != nullptr && d->Opcions.fBuscaValorOpcio(QStringLiteral("{MostrarGenerador}")).toString() != QLatin1String("S")) {
        PREGI_NumFormulesPreg = 0;
        for (tLLFormula* f : FormulesBandes())
            if (f->PreguntarAlImprimir) f->PREGF_IdFormula = ++PREGI_NumFormulesPreg;
    }
    fNumGrupCanvi = INT_MAX;
    Impressora = parImpressora;
    ExportPDF = parExportPDF;
    ExportXLS = parExportXLS;
    ExportStream = parStreamDesti;
    // A single formula with an export width of its own turns off the alignment of heads and totals
    // under the detail columns for the whole report.
    SenseAmpladesExportacio = true;
    for (const tLLFormula* f : FormulesBandes())
        if (f->AnchuraAlExportar != 0) SenseAmpladesExportacio = false;
    ExportColumnesDetall.clear();
    ExportTitolsEscrits = false;
    ExportCSVColumna = 0;
    if (SenseAmpladesExportacio && (EsFullaDesti(parTipusDestiImpressio) || EsCsvTxtDesti(parTipusDestiImpressio)))
        for (int b = 0; b < Bandas->Count() && ExportColumnesDetall.empty(); ++b) {
            // The columns come from the first detail band that has an exportable formula; later
            // detail bands do not add to them.
            const tLLBanda* banda = Bandas->fGetBanda(b);
            if (banda->TipoBanda != tLLTB_Detalle) continue;
            for (int idx : OrdreExportacioItems(*banda))
                if (const auto* f = dynamic_cast<const tLLFormula*>(banda->Item(idx)); f != nullptr && f->AmpladaExportacio(*this) != 0)
                    ExportColumnesDetall.push_back(f);
        }
    IniciaExpressionsAvaluador(true);

    bool r = true;
    // When Previ refuses the report, the print condition below is not evaluated.
    if (Previ) r = Previ(*this);
    if (r && !FormulaCondicionImpresion.trimmed().isEmpty()) {
        try {
            fFormulaCondicionImpresion_NumExpressio = Avaluador->Compila(AdaptaExpressioSegonsOpcions(FormulaCondicionImpresion));
            Avaluador->Avalua(fFormulaCondicionImpresion_NumExpressio);
            const QVariant v = Avaluador->Resultat(fFormulaCondicionImpresion_NumExpressio);
            // The condition has to give a true boolean. A number, a text or an expression that
            // fails to compile or evaluate leaves the report unprinted.
            r = v.typeId() == QMetaType::Bool && v.toBool();
        } catch (...) {
            r = false;
        }
    }
    fNumColumnaEtiquetaImprimint = Opcions.ExisteixOpcio(QStringLiteral("Etiquetas_Primera_Columna"))
                                       ? EnterOpcio(Opcions.fBuscaValorOpcio(QStringLiteral("Etiquetas_Primera_Columna"))) - 1
                                       : 0;
    // The option counts columns from 1 and the field from 0, so 3 becomes 2; a value of 0 or less
    // is brought back to the first column.
    fNumColumnaEtiquetaImprimint = std::max(0, fNumColumnaEtiquetaImprimint);
    fNumEtiquetaASaltarAlPrincipi = 0;
    if (Opcions.ExisteixOpcio(QStringLiteral("Etiquetas_Primera_Fila"))) {
        int perLinia = 0;
        // Labels per line are taken from the first band that defines them. Starting at row 3 with
        // 4 labels per line skips (3 - 1) * 4 = 8 labels, which ImprimirBanda counts down as it
        // goes; without a label band nothing is skipped.
        for (int b = 0; b < Bandas->Count() && perLinia == 0; ++b) perLinia = std::max(0, Bandas->fGetBanda(b)->NumeroEtiquetasLinea);
        fNumEtiquetaASaltarAlPrincipi =
            std::max(0, EnterOpcio(Opcions.fBuscaValorOpcio(QStringLiteral("Etiquetas_Primera_Fila"))) - 1) * perLinia;
    }
    return r;
}

// Replaces the evaluator and forgets whatever was tied to the old one. With parAlliveraQuery the
// rows go too, and the next fSalta to the first record runs the query again.
void tLLInforme::IniciaExpressionsAvaluador(bool parAlliveraQuery) {
    if (parAlliveraQuery) fDades.reset();
    if (Avaluador) {
        // The old evaluator lets go of its tables before it is destroyed, since the memory table
        // may just have gone with fDades.
        Avaluador->SetQuerySQL(nullptr);
        Avaluador->SetTaulaPIPE(nullptr);
    }
    // A new owner with each evaluator, made in the thread that runs the report (the old evaluator
    // goes first: it is its old owner's child).
    Avaluador.reset();
    fPropietariAvaluador = std::make_unique<tLLPropietariAvaluador>(this);
    static std::once_flag idioma;
    // The hook is shared by the process, so it is set once even if several threads start reports,
    // and one that is already installed is left in place.
    std::call_once(idioma, [] {
        if (!OnIdiomaInformeAvaluador) OnIdiomaInformeAvaluador = &IdiomaInformePropietari;
    });
    Avaluador = std::make_unique<tLLAvaluador>(fPropietariAvaluador.get());
    RegistraFuncionsInforme();
    if (tLLDocument* d = Document(); d != nullptr && OnRegistraFuncionsAvaluador) OnRegistraFuncionsAvaluador(*Avaluador, d->ThreadZ72Ptr);
    fFormulaCondicionImpresion_NumExpressio = -1;
    fFormulaCondicionImpresionMembretes_NumExpressio = -1;
    // Every compiled number goes, the background band's items included: a new evaluator knows none.
    Fondo->OblidaExpressions();
    for (int b = 0; b < Bandas->Count(); ++b) Bandas->fGetBanda(b)->OblidaExpressions();
    for (int g = 0; g < Grupos->Count(); ++g) {
        Grupos->fGetGrupo(g)->Formula_NumExpressio = -1;
        // Without a previous value, the first record of the new run counts as a change in a group
        // that compares values.
        Grupos->fGetGrupo(g)->fValorAnteriorResultatFormula = QVariant();
    }
}

void tLLInforme::RegistraFuncionsInforme() {
    // Registers one function with the report as its reference object. The type of the callback
    // picks the member of the record that is filled, so the cast at the call must agree with the
    // declared result type. A function that the evaluator refuses is left out and the rest still
    // go in.
    auto funcio = [&](const char* nom, TQexDataType tipus, std::vector<TQexDataType> args, int opcionals, auto cb) {
        TFunctionRecord r;
        tLLAvaluador::FunctionRecordPredefinit(r);
        r.Name = QString::fromLatin1(nom);
        r.ResultType = tipus;
        r.InputDataTypes = std::move(args);
        r.OptionalArguments = opcionals;
        if constexpr (std::is_same_v<decltype(cb), TQexRealFunction>) r.Function.R = cb;
        else if constexpr (std::is_same_v<decltype(cb), TQexIntegerFunction>) r.Function.I = cb;
        else if constexpr (std::is_same_v<decltype(cb), TQexBooleanFunction>) r.Function.B = cb;
        else r.Function.S = cb;
        try {
            Avaluador->AfegeixFuncio(r, this);
        } catch (...) {
        }
    };
    funcio("Pagina", rdtInteger, {}, 0, TQexIntegerFunction(FnPagina));
    funcio("Pagina_Informe", rdtInteger, {}, 0, TQexIntegerFunction(FnPaginaInforme));
    // The 1 makes the group name optional; without it the function answers for the first group.
    funcio("NumeroCambiosGrupo", rdtInteger, {rdtString}, 1, TQexIntegerFunction(FnNumeroCambiosGrupo));
    funcio("QuedanMasDatosGrupo", rdtBoolean, {rdtString}, 1, TQexBooleanFunction(FnQuedanMasDatosGrupo));
    funcio("HayPieDeGrupoPendienteImprimir", rdtBoolean, {}, 0, TQexBooleanFunction(FnHayPie));
    funcio("EOF", rdtBoolean, {}, 0, TQexBooleanFunction(FnEOF));
    funcio("EXEC_SQLC", rdtString, {rdtString}, 0, TQexStringFunction(FnExecSqlc));
    funcio("EXEC_SQLN", rdtDouble, {rdtString}, 0, TQexRealFunction(FnExecSqln));
    funcio("AlturaPendienteImagen", rdtDouble, {}, 0, TQexRealFunction(FnAlturaPendiente));
    // The variables receive their values now. A change of language, user date or conditions after
    // this point is not seen until the evaluator is built again.
    Avaluador->AfegeixVariable(QStringLiteral("Num_Idioma"), qint32(NumeroIdioma));
    if (tLLDocument* d = Document()) Avaluador->AfegeixVariable(QStringLiteral("Fecha"), DiaHoraANumero(d->DataUsuari));
    Avaluador->AfegeixVariable(QStringLiteral("DECIMALESMONEDA"), qint32(2));
    if (Opcions.ExisteixOpcio(QStringLiteral("Condiciones")))
        Avaluador->AfegeixVariable(QStringLiteral("CONDICIONES"), Opcions.fBuscaValorOpcio(QStringLiteral("Condiciones")).toString());
}

// Makes each named formula callable from other expressions. It runs once the first record is
// ready, and after a new evaluator it has to run again.
void tLLInforme::AfegeixIdentificadorsFormules() {
    for (tLLFormula* f : FormulesBandes()) {
        const QString id = f->Identificador.trimmed();
        // A name that is already taken is skipped: a built-in function wins over a formula, and
        // the first formula wins over a later one with the same identifier. This also lets the
        // method be called twice without registering anything again.
        if (id.isEmpty() || Avaluador->Functions().IndexOf(id) >= 0) continue;
        TFunctionRecord r;
        tLLAvaluador::FunctionRecordPredefinit(r);
        r.Name = id;
        if (f->TipoCampo == tLLtcpCaracter || f->TipoCampo == tLLtcpMemorandum) {
            r.ResultType = rdtString;
            r.Function.S = FnIdentText;
        } else {
            r.ResultType = rdtDouble;
            r.Function.R = FnIdentReal;
        }
        try {
            // The reference object here is the formula, not the report; FnIdentText and
            // FnIdentReal cast it back to tLLFormula and find the report through its owners.
            Avaluador->AfegeixFuncio(r, f);
        } catch (...) {
        }
    }
}

bool tLLInforme::ObreDades() {
    if (!fDades) fDades = std::make_unique<DadesExecucio>();
    // The query object doubles as the mark that the data are open, so calling this again costs
    // nothing and keeps the cursor where it was.
    if (fDades->query) return true;
    if (ConnexioSQL == nullptr || !ConnexioSQL->Connected()) return false;
    try {
        QString sql = AdaptaSQLSegonsOpcions(SQL, Opcions);
        sql = AdaptaSQLaFnQ8(sql, ThreadZ72Ptr);
        sql = AdaptaSQLaMySQL(sql, ThreadZ72Ptr);
        // The check comes after the adaptations, so it judges the statement that will actually
        // run. Anything but one read statement leaves the report without data.
        sql = ExecutaNomesLectura_Comprova(sql);
        if (sql.isEmpty()) return false;
        dal::TransactionOptions o;
        o.readOnly = true;
        fDades->transaccio = std::make_unique<dal::Transaction>(*ConnexioSQL, o);
        if (!fDades->transaccio->Start())
            throw Exception(QStringLiteral("No se puede iniciar la transacción de solo lectura: ") + ConnexioSQL->LastError().message);
        fDades->query = std::make_unique<dal::Query>(*ConnexioSQL, sql, fDades->transaccio.get());
        if (!ParametresSQL.isEmpty()) {
            if (!fDades->query->Prepare()) throw Exception(fDades->query->LastError().message);
            // Each parameter named in the statement must have a value, or the opening fails.
            // Values in ParametresSQL that the statement does not mention are ignored.
            for (const QString& nom : fDades->query->ParamNames()) {
                const auto it = ParametresSQL.constFind(nom);
                if (it == ParametresSQL.constEnd() || !fDades->query->SetParam(nom, it.value()))
                    throw Exception(QStringLiteral("Parámetro sin valor: ") + nom);
            }
        }
        if (!fDades->query->Open()) throw Exception(fDades->query->LastError().message);
        if (OnCarregaRegistresaTaulaPIPE) {
            // A loader that reads every row with statements of its own, maybe on this very
            // connection (a print queue's run has only one), says so: the query has shown that the
            // data opens, and its read-only transaction ends, since a MySQL connection holds one
            // transaction at a time.
            if (Opcions.ExisteixOpcio(QStringLiteral("{ConsultaPIPESoloApertura}"))) {
                fDades->query->Close();
                fDades->transaccio->Rollback();
            }
        } else {
            // The rows go to a memory table, so that the run can step back to the last record read.
            // The table keeps them in the process: the band loop walks them there, and its SQL table
            // is written whole only when something (a hook, a formula's function) reaches its connection.
            // Past kValorsEnProces values SQLite holds them, in less memory, and the rest go there.
            tZ72DefTaula def;
            def.Nom = QStringLiteral("LLISTAT");
            AfegeixCampsDeDataSet(def.DefCamps, *fDades->query, true);
            fDades->taula = CreaTaulaTemporal(fDades->connexio, def, false);
            if (fDades->taula == nullptr) throw Exception(QStringLiteral("memory table"));
            bool transaccio = false;
            // Starts one transaction when the rows stop fitting in the process and go to SQLite,
            // so that they are not committed one by one. With 20 columns the limit of a million
            // values is reached near row 50000. It is asked before the loop and after each row,
            // because the change may come at any of them.
            auto transaccioSiCal = [&] {
                if (transaccio || fDades->taula->RowsInProcess()) return;
                transaccio = true;
                fDades->connexio->Connection().StartTransaction();
            };
            fDades->taula->KeepRowsInProcess(kValorsEnProces);
            transaccioSiCal();
            dal::Query& q = *fDades->query;
            const int columnes = q.FieldCount();
            std::vector<char> fixes(size_t(columnes), 0);
            // Noted once per column so that the row loop does not ask for the field description at
            // each value.
            for (int c = 0; c < columnes; ++c) fixes[size_t(c)] = q.Field(c).type == dal::FieldType::Char;
            for (; !q.Eof(); q.Next()) {
                QVariantList fila(columnes);
                for (int c = 0; c < columnes; ++c) {
                    // A null stays as an invalid QVariant, which AcumulaSumes skips instead of
                    // adding zero.
                    if (q.IsNull(c)) continue;
                    QVariant v = q.Value(c);
                    // Fixed-length texts are read without their trailing blanks, as the evaluator reads them.
                    if (fixes[size_t(c)] && v.typeId() == QMetaType::QString) {
                        QString t = v.toString();
                        qsizetype n = t.size();
                        while (n > 0 && t.at(n - 1) == u' ') --n;
                        if (n < t.size()) v = t.left(n);
                    }
                    fila[c] = std::move(v);
                }
                if (!fDades->taula->AppendRecord(std::move(fila))) throw Exception(fDades->taula->LastError().message);
                transaccioSiCal();
            }
            if (transaccio) fDades->connexio->Connection().Commit();
            // The loop ends at Eof, and a read that broke off could end it too. The error is
            // tested here so that a partial table is not taken for the whole result.
            if (fDades->query->LastError().isError()) throw Exception(fDades->query->LastError().message);
            fDades->query->Close();
            // Every row is in memory: the read-only transaction ends, so the formulas' own
            // statements (EXEC_SQLC, EXEC_SQLN) find the connection free.
            fDades->transaccio->Rollback();
        }
        return true;
    } catch (const std::exception& e) {
        RegistraErrorFormula(*this, QString::fromStdString(e.what()));
        // Dropping everything removes the half-opened query, so a later call starts from the
        // beginning instead of finding a query and believing the data open.
        fDades.reset();
        return false;
    }
}

bool tLLInforme::ValorCampRegistreActual(const QString& parCamp, QVariant& parValor) const {
    // The loader's table is asked before the report's own, so it wins when both have the field. If
    // neither does, parValor keeps what it had.
    for (MemoryTable* t : {fTaulaPIPE, fDades ? fDades->taula : nullptr}) {
        if (t != nullptr && t->FieldIndex(parCamp) >= 0) {
            parValor = t->Value(parCamp);
            return true;
        }
    }
    return false;
}

bool tLLInforme::TeDades() {
    if (SQL.trimmed().isEmpty() || !ObreDades()) return false;
    // With a loader the rows are not known yet, so opening the query is enough for a yes;
    // otherwise the memory table must hold at least one row.
    return OnCarregaRegistresaTaulaPIPE || (fDades->taula != nullptr && fDades->taula->RecordCount() > 0);
}

// The one place that moves the cursor. The first-record move also opens the data and prepares the
// evaluator; the next-record move remembers where it came from; the remaining moves go back to
// that place. The result is false when the cursor ends up past the last record.
bool tLLInforme::fSalta(tLLSalta parMoviment) {
    MemoryTable* ds = nullptr;
    auto dataSet = [&]() -> MemoryTable* {
        if (OnCarregaRegistresaTaulaPIPE) return fTaulaPIPE;
        return fDades ? fDades->taula : nullptr;
    };
    if (parMoviment == tLLS_Primer) {
        fHiHaHagutAlgunCanviDeGrupAmbImpressioPeuGrup = false;
        fHiHaPeuDeGrupPendentImprimirPaginaAnterior = false;
        HeightCmOcupatPerImatgeAnterior = 0;
        if (SQL.trimmed().isEmpty()) {
            fArribatEOF = true;
            return false;
        }
        const bool jaObertes = fDades && fDades->query;
        if (!ObreDades()) {
            fArribatEOF = true;
            return false;
        }
        if (OnCarregaRegistresaTaulaPIPE) {
            OnCarregaRegistresaTaulaPIPE(*this, fTaulaPIPE, tLLS_Primer);
            if (fTaulaPIPE != nullptr) fTaulaPIPE->First();
            // Set after the loader's call, which receives fTaulaPIPE and may have filled or
            // replaced it.
            Avaluador->SetTaulaPIPE(fTaulaPIPE);
        } else {
            fDades->taula->First();
            if (!jaObertes || Avaluador->TaulaPIPE() != fDades->taula) Avaluador->SetTaulaPIPE(fDades->taula);
        }
        // Identifiers are registered after the table is set and before the hooks and group tests
        // below, whose expressions may name them.
        if (!jaObertes || Avaluador->Functions().Count() > 0) AfegeixIdentificadorsFormules();
        if (InicialitzaSiCalCalculEspecialPADURE) InicialitzaSiCalCalculEspecialPADURE(*this);
        if (FuncioFiltreNoSql) FuncioFiltreNoSql(*this, Opcions, tLLS_Primer);
        if (CalculEspecialDocumentPADURE) CalculEspecialDocumentPADURE(*this, Opcions, tLLSEF_Primer);
        if (OnDadesInformeObertes) OnDadesInformeObertes(*Avaluador, Document() != nullptr ? Document()->ThreadZ72Ptr : nullptr);
        ds = dataSet();
        // Taken after the hooks, which may have moved the cursor, so that a step back before any
        // reading stays on the first record.
        fDades->posGuardada = ds ? ds->RecNo() : -1;
        fDades->eofGuardat = ds == nullptr || ds->Eof();
        // The result matters less here than the side effect: a group that compares values stores
        // its first one, so the second record has something to be compared with.
        for (int g = Grupos->Count() - 1; g >= 0; --g) Grupos->fGetGrupo(g)->TestHiHaCanviGrup(*this);
        fArribatEOF = ds == nullptr || ds->Eof();
        return !fArribatEOF;
    }
    ds = dataSet();
    if (ds == nullptr) return false;
    if (parMoviment == tLLS_Seguent) {
        // Saved before moving, so that the return moves can find the record that was just printed.
        fDades->posGuardada = ds->RecNo();
        fDades->eofGuardat = ds->Eof();
        ds->Next();
        // The loader is asked for more when its table runs out, not at each record.
        if (OnCarregaRegistresaTaulaPIPE && ds->Eof()) {
            OnCarregaRegistresaTaulaPIPE(*this, fTaulaPIPE, tLLS_Seguent);
            // A loader that keeps only the last rows says how many it took off the front of its
            // table: the way back to the last row read follows them.
            static const QString kTretes = QStringLiteral("{FilasPIPEQuitadas}");
            if (Opcions.ExisteixOpcio(kTretes)) {
                // Positions shift when rows leave the front of the table: if 99 was saved and 90
                // rows were taken off, the same record is now 9. The option goes back to 0 so that
                // the shift is not applied again at the next read.
                fDades->posGuardada = std::max(0, fDades->posGuardada - Opcions.fBuscaValorOpcio(kTretes).toInt());
                Opcions.fPosaValorOpcio(kTretes, 0);
            }
            // The loader may have put another table in place, so the pointer is read again before
            // it is used.
            ds = fTaulaPIPE;
            if (ds == nullptr) return false;
        }
        if (FuncioFiltreNoSql) FuncioFiltreNoSql(*this, Opcions, tLLS_Seguent);
        if (CalculEspecialDocumentPADURE) CalculEspecialDocumentPADURE(*this, Opcions, tLLSEF_Seguent);
        fArribatEOF = ds->Eof();
        return !fArribatEOF;
    }
    if (OnCarregaRegistresaTaulaPIPE) {
        OnCarregaRegistresaTaulaPIPE(*this, fTaulaPIPE, parMoviment);
        ds = fTaulaPIPE;
        if (ds == nullptr) return false;
    }
    // The return is an exchange. At record 5 the next move goes to 6 and saves 5; the return for a
    // group foot goes to 5 and saves 6; the return that carries on goes to 6 again. The moves have
    // to be made in pairs, or the following foot would read the wrong record.
    const int pos = ds->RecNo();
    const bool eof = ds->Eof();
    if (fDades->eofGuardat) {
        // The end is not a record that can be gone to, so the cursor takes the last one and steps
        // past it to raise Eof again.
        ds->GotoRecNo(int(ds->RecordCount()) - 1);
        ds->Next();  // back at the end
    } else {
        ds->GotoRecNo(fDades->posGuardada);
    }
    // False means that the place returned to is the end of the data. ImprimeixBandesCos learns in
    // this way, after the last group foot, that nothing is left.
    const bool r = !fDades->eofGuardat;
    fDades->posGuardada = pos;
    fDades->eofGuardat = eof;
    if (parMoviment == tLLS_TornaUltimAcceditContinua && CalculEspecialDocumentPADURE)
        CalculEspecialDocumentPADURE(*this, Opcions, tLLSEF_TornaUltimAcceditContinua);
    return r;
}

// Tells whether the current record opens a new group and leaves the answer in HiHaHagutCanviGrup,
// which stays set until ImprimeixBandesCos takes it up. Testing is not neutral: it stores the new
// value, so a second test on the same record finds no change.
bool tLLGrupo::TestHiHaCanviGrup(tLLInforme& parInforme) {
    bool canvi = false;
    try {
        if (Formula_NumExpressio < 0)
            Formula_NumExpressio = parInforme.Avaluador->Compila(parInforme.AdaptaExpressioSegonsOpcions(FormulaCambio));
        parInforme.Avaluador->Avalua(Formula_NumExpressio);
        const QVariant v = parInforme.Avaluador->Resultat(Formula_NumExpressio);
        if (FormulaIndicaValor) {
            // A value-comparing group changes when the result differs from the stored one: for the
            // values A, A, B the answers are yes, no, yes, the first because nothing was stored.
            // The other kind of group takes the formula's result directly as the answer.
            canvi = !fValorAnteriorResultatFormula.isValid() || v != fValorAnteriorResultatFormula;
            if (canvi) fValorAnteriorResultatFormula = v;
        } else {
            canvi = v.toBool();
        }
    } catch (...) {
        // A formula that fails counts as no change, so the group stays open instead of closing at
        // each record.
        canvi = false;
    }
    HiHaHagutCanviGrup = canvi;
    return canvi;
}

// Reads one record ahead and marks the group bands that it makes due. If a foot is due, the cursor
// goes back, so the foot prints with the last record of its group; if not, it stays on the new
// record.
bool tLLInforme::LlegeixSeguentRegistre() {
    const bool ok = fSalta(tLLS_Seguent);
    ArribatRealmentFiBD = !ok;
    fHiHaHagutAlgunCanviDeGrupAmbImpressioPeuGrup = false;
    for (int g = 0; g < Grupos->Count(); ++g) {
        tLLGrupo* grup = Grupos->fGetGrupo(g);
        const bool canvi = grup->TestHiHaCanviGrup(*this);
        // At the end of the data each group closes, whatever its formula says, so that the last
        // feet are printed.
        if (canvi || !ok) {
            BuidaUltimsTextos();
            for (int b = 0; b < Bandas->Count(); ++b) {
                tLLBanda* banda = Bandas->fGetBanda(b);
                if (banda->NombreGrupo != grup->NombreGrupo) continue;
                // The head of the new group has to wait for the foot of the old one. This state
                // keeps it from printing until the feet are done and ImprimeixBandesCos makes it
                // due.
                if (banda->TipoBanda == tLLTB_CabeceraGrupo) banda->CalImprimirPerCanviGrup = tLLBCalImprimirPerCanviGrup_Si_DespresPeus;
                if (banda->TipoBanda == tLLTB_PieGrupo) {
                    banda->CalImprimirPerCanviGrup = tLLBCalImprimirPerCanviGrup_Si;
                    fHiHaHagutAlgunCanviDeGrupAmbImpressioPeuGrup = true;
                }
            }
        }
    }
    if (!fHiHaHagutAlgunCanviDeGrupAmbImpressioPeuGrup) {
        for (int b = 0; b < Bandas->Count(); ++b) {
            tLLBanda* banda = Bandas->fGetBanda(b);
            if (banda->TipoBanda == tLLTB_CabeceraGrupo && banda->CalImprimirPerCanviGrup == tLLBCalImprimirPerCanviGrup_Si_DespresPeus)
                banda->CalImprimirPerCanviGrup = tLLBCalImprimirPerCanviGrup_Si;
        }
        AcumulaSumes();  // at the end of data the last record is read again
        return ok;
    }
    if (CalculEspecialDocumentPADURE) CalculEspecialDocumentPADURE(*this, Opcions, tLLSEF_TornaUltimAcceditPerPintarPeuGrup1);
    // The sums are added while the cursor is still on the new record; ValorAnteriorAUltimaSuma
    // keeps the totals without it, and those are what the feet print. Moving this after the return
    // would add the old record twice.
    AcumulaSumes();
    if (CalculEspecialDocumentPADURE) CalculEspecialDocumentPADURE(*this, Opcions, tLLSEF_TornaUltimAcceditPerPintarPeuGrup2);
    fSalta(tLLS_TornaUltimAcceditPerPintarPeuGrup);
    // True even at the end of the data, because feet remain to be printed; ArribatRealmentFiBD
    // holds the real state. The end is reported later, when the return after the last foot fails.
    return true;
}

const std::vector<tLLFormula*>& tLLInforme::FormulesBandesGuardades() {
    if (!fDades) fDades = std::make_unique<DadesExecucio>();
    // The formulas are taken again when any band or item is not the one they were taken from.
    std::vector<const tLLComponent*>& clau = fDades->clauFormules;
    size_t k = 0;
    bool igual = true;
    for (int b = 0; b < Bandas->Count(); ++b) {
        const tLLBanda* banda = Bandas->fGetBanda(b);
        const int n = banda->ComponentCount();
        // The length is checked before the key is read, since a report may have gained bands. A
        // first band with two items and a second with one make a key of five entries: band, item,
        // item, band, item.
        igual = igual && k + size_t(n) + 1 <= clau.size() && clau[k] == banda;
        for (int i = 0; igual && i < n; ++i) igual = clau[k + 1 + size_t(i)] == banda->Components(i);
        k += size_t(n) + 1;
    }
    // The walk alone misses bands removed from the end, where all that was compared still matches;
    // the leftover length gives them away.
    if (!igual || k != clau.size()) {
        fDades->formules = FormulesBandes();
        clau.clear();
        for (int b = 0; b < Bandas->Count(); ++b) {
            const tLLBanda* banda = Bandas->fGetBanda(b);
            clau.push_back(banda);
            for (int i = 0; i < banda->ComponentCount(); ++i) clau.push_back(banda->Components(i));
        }
    }
    return fDades->formules;
}

// Adds the current record to each summed formula. It must run once per record read, since nothing
// here notices a record that is added twice.
void tLLInforme::AcumulaSumes() {
    const std::vector<tLLFormula*>& guardades = FormulesBandesGuardades();
    // A copy: a formula's evaluation may run the report's hooks (a run inside this one finds no room kept
    // and makes its own).
    std::vector<tLLFormula*> formules = std::move(fDades->formulesDeLaFila);
    formules.assign(guardades.begin(), guardades.end());
    struct Torna {
        std::vector<tLLFormula*>& llista;
        tLLInforme& inf;
        // Gives the list back on each way out, exceptions included, and keeps the larger buffer if
        // a nested run left one. fDades is checked because a hook may have restarted the run and
        // dropped it.
        ~Torna() {
            if (inf.fDades && inf.fDades->formulesDeLaFila.capacity() < llista.capacity()) inf.fDades->formulesDeLaFila = std::move(llista);
        }
    } torna{formules, *this};
    for (tLLFormula* f : formules) {
        if (f->TipoSuma == tLLTipoSumaFormulaNO) continue;
        // Saved before the evaluation, so a null value on this record leaves both totals equal
        // instead of keeping an older difference.
        f->ValorAnteriorAUltimaSuma = f->ValorSumat;
        const QVariant v = f->Avalua(*this);
        if (!v.isValid() || v.isNull()) continue;
        try {
            // A text that does not read as an amount leaves the total as it was, and the remaining
            // formulas are still added.
            f->ValorSumat += v.typeId() == QMetaType::QString ? TextAMoneda(v.toString()) : MonedaDeReal(v.toDouble());
        } catch (...) {
        }
    }
}

// Restarts totals: mode 1 takes all summed formulas at the start of the report, mode 2 the page
// ones at each later page, and mode 3 those of the named group when it changes.
void tLLInforme::InicialitzaSumes(int parMode, const QString& parNomGrup) {
    const int grup = parMode == 3 ? Grupos->BuscaIdxGrup(parNomGrup) : -1;
    // A copy: a formula's evaluation may run the report's hooks.
    const std::vector<tLLFormula*> formules = FormulesBandesGuardades();
    for (tLLFormula* f : formules) {
        if (f->TipoSuma == tLLTipoSumaFormulaNO) continue;
        if (parMode == 2 && f->TipoSuma != tLLTipoSumaFormulaPAGINA) continue;
        if (parMode == 3 && (f->TipoSuma != tLLTipoSumaFormulaGRUPO || f->GrupoSuma != grup)) continue;
        // An empty or "0" start value takes the short way to zero without evaluating an
        // expression.
        const QString inicial = f->ValorInicialSuma.trimmed();
        if (!inicial.isEmpty() && inicial != QLatin1String("0")) {
            const QVariant v = f->AvaluaValorInicialSuma(*this);
            try {
                if (v.isValid() && !(v.typeId() == QMetaType::QString && v.toString().isEmpty()))
                    f->ValorSumat = v.typeId() == QMetaType::QString ? TextAMoneda(v.toString()) : Money::fromDouble(v.toDouble());
            } catch (...) {
            }
        } else {
            f->ValorSumat = Money();
        }
        // The record under the cursor belongs to the new page or group and its earlier addition is
        // wiped by the restart, so it is added again here. If a total went from 30 to 35 with a
        // first row of 5, the group restarts at 5.
        const QVariant v = f->Avalua(*this);
        if (v.isValid() && !v.isNull()) {
            try {
                f->ValorSumat += v.typeId() == QMetaType::QString ? TextAMoneda(v.toString()) : MonedaDeReal(v.toDouble());
            } catch (...) {
            }
        }
        // Both totals start equal, so a group head, which reads the earlier one, shows the same
        // figure as the detail.
        f->ValorAnteriorAUltimaSuma = f->ValorSumat;
    }
}

// Formulas that hide repeated values compare with the last text printed. Forgetting it at a new
// page or a group change makes the value show again on the first row.
void tLLInforme::BuidaUltimsTextos() {
    for (tLLFormula* f : FormulesBandesGuardades())
        if (!f->MostrarValoresRepetidos) f->fUltimTexteImpres.clear();
}

void tLLInforme::FinalitzaImprimirInforme() {
    EstatProcesImpressio = tLLepi_Finalitzat;
    // The last sheet gets its widths here; full sheets got theirs in ImprimirBanda before the next
    // one was opened.
    if (ExportXLS != nullptr && ExportXLS->NumFulles() > 0 && ExportXLSColumnesCount > 0) {
        ExportXLS->AmpladaAutomatica(ExportXLSColumnesCount);
        for (int c = 0; c < ExportXLSColumnesCount; ++c)
            if (ExportXLS->FormatDeColumna(c) == QLatin1String("dd/mm/yyyy")) ExportXLS->MultiplicaAmplada(c, 10, 8);
    }
    // The pointer is cleared so that a second call, such as the one from the destructor, does not
    // touch a book that belongs to the caller.
    ExportXLS = nullptr;
}

// ---- Pages ----

bool tLLInforme::ImprimirPlanaInforme(int parNumPlana, QPainter* parCanvasPreview, QPainter* parCanvasPautatPreview) {
    // Produces the page with the given number for the current destination. The result tells
    // whether another page follows, so the caller can go on until it is false. A missing printer,
    // PDF or book for its destination raises an exception.
    CanvasPautatPreview = parCanvasPautatPreview;
    if (fUsuariHaCancelatImpressio) {
        EstatProcesImpressio = tLLepi_Finalitzat;
        return false;
    }
    HeightCmOcupatPerImatgeAnterior = 0;
    if (Bandas->Count() == 0) return false;
    // Bands depend on the records and sums before them, so the earlier pages have to be run. In a
    // run in page order there is nothing to do here, as the previous page is the current one.
    if (!AvancaFinsPlana(parNumPlana - 1)) return false;
    if (tLLDocument* d = Document()) d->IniciaPlanaLlistesCamps();
    switch (TipusDestiImpressio) {
    case tLLTDIExportFacturae32:
    case tLLTDIExportFacturae32sig:
        // An e-invoice draws nothing: the pages run so that the print data are read; the
        // document's class writes the file from them.
        return ImprimeixPlana(nullptr);
    case tLLTDIImpressora:
    case tLLTDIExportPDF:
        if (TipusDestiImpressio == tLLTDIImpressora ? Impressora == nullptr : ExportPDF == nullptr)
            throw Exception(TipusDestiImpressio == tLLTDIImpressora
                                ? QStringLiteral("La impresión en impresora no está disponible todavía")
                                : QStringLiteral("La exportación a PDF no está disponible todavía"));
        if (TipusDestiImpressio == tLLTDIImpressora) {
            // Pages before the range are run without being printed.
            const int primera = std::max(1, DonaSeguentPlanaDinsRang(0, Opcions));
            // Just the sheets after the first printed one are asked for; the first page of the
            // range is drawn on the sheet the printer already has.
            if (parNumPlana > primera) Impressora->NovaFulla();
            return ImprimeixPlana(parNumPlana < primera ? nullptr : Impressora->Canvas());
        } else {
            // Pages before the start of the range are run, not written (the export dialog offers a range).
            if (parNumPlana < std::max(1, DonaSeguentPlanaDinsRang(0, Opcions))) return ImprimeixPlana(nullptr);
            // A report without data prints no page: no blank sheet goes into the file.
            if (fNumPlanaLlistat == 0 && !TeDades()) return ImprimeixPlana(nullptr);
            double alt = Papel.AltoCm(nullptr), ample = Papel.AnchoCm(nullptr);
            // The sides are exchanged when landscape is asked for and the paper is not landscape
            // already; otherwise the option would turn the page back upright.
            if (Opcions.fBuscaValorOpcio(QStringLiteral("{PDF_Apaisado}")).toString().toUpper() == QLatin1String("S") &&
                Papel.OrientacionInforme != tLLTO_Apaisado)
                std::swap(alt, ample);
            QPainter* p = ExportPDF->IniciaPlana(ample, alt);
            const bool r = ImprimeixPlana(p);
            ExportPDF->AcabaPlana();
            return r;
        }
    case tLLTDIExportXLS97:
    case tLLTDIExportXLS97Titols:
    case tLLTDIExportXLS:
    case tLLTDIExportXLSTitols:
        if (ExportXLS == nullptr) throw Exception(QStringLiteral("La exportación a hoja de cálculo no está disponible todavía"));
        return ImprimeixPlana(parCanvasPreview);
    case tLLTDIExporSerialitzat: {
        // A complete JSON object is written for each page: the opening, a record with the page
        // size, what the bands write in between, and the closing.
        EscriuExport("{\"llistat\":[\r\n");
        const QString ample = NumeroCurt(Papel.AnchoCm(nullptr)), alt = NumeroCurt(Papel.AltoCm(nullptr));
        EscriuExport("{\"tipus\":\"pagina\",\"width\":" + TextJson(ample) + ",\"height\":" + TextJson(alt) + "}\r\n");
        const bool r = ImprimeixPlana(parCanvasPreview);
        EscriuExport("]}\r\n");
        return r;
    }
    default: return ImprimeixPlana(parCanvasPreview);
    }
}

bool tLLInforme::AvancaFinsPlana(int parPlana) {
    // The data cannot be run backwards, so an earlier page means starting over. With page 5
    // current and page 3 wanted, parPlana is 2: the counter returns to its start, pages 1 and 2
    // run without drawing, and the caller prints page 3. Asking for page 5 again does the same.
    if (parPlana < fNumPlanaActual) fNumPlanaActual = OffsetNumPlanaDocument - 1;
    if (fNumPlanaActual < OffsetNumPlanaDocument - 1) fNumPlanaActual = OffsetNumPlanaDocument - 1;
    // The result of the last page says whether another one exists. At the start no page has run
    // yet, so it counts as true.
    bool r = fDarrerResultatPlana;
    if (fNumPlanaActual == OffsetNumPlanaDocument - 1) r = true;
    while (!fUsuariHaCancelatImpressio && fNumPlanaActual < parPlana) {
        r = ImprimeixPlana(nullptr);
        if (!r) break;
    }
    const bool ok = r && fNumPlanaActual == parPlana && !fUsuariHaCancelatImpressio;
    if (!ok) EstatProcesImpressio = tLLepi_Finalitzat;
    return ok;
}

// Lays out one page: background, heads, body, report foot, page feet, and last the conditional
// background. A null painter runs the same steps without drawing, so records, sums and page breaks
// come out alike. The result is true while another page is needed.
bool tLLInforme::ImprimeixPlana(QPainter* parCanvas) {
    bool r = true;
    auto surt = [&](bool resultat) {
        EstatProcesImpressio = resultat ? tLLepi_Processant : tLLepi_Finalitzat;
        fDarrerResultatPlana = resultat;
        return resultat;
    };
    ++fNumPlanaActual;
    ++fNumPlanaLlistat;
    if (!fDades) fDades = std::make_unique<DadesExecucio>();
    fDades->cosBuit = true;
    if (fNumPlanaActual == OffsetNumPlanaDocument) {
        fNumPlanaLlistat = 1;
        fNumBandaImprimint = -1;
        for (int b = 0; b < Bandas->Count(); ++b)
            if (Bandas->fGetBanda(b)->TipoBanda == tLLTB_CabeceraGrupo)
                Bandas->fGetBanda(b)->CalImprimirPerCanviGrup = tLLBCalImprimirPerCanviGrup_Si;
        // The record must be read before the sums start, because InicialitzaSumes already adds the
        // value of the record under the cursor.
        const bool hiHa = fSalta(tLLS_Primer);
        fArribatFiBD = ArribatRealmentFiBD = !hiHa;
        InicialitzaSumes(1, QString());
        for (int g = 0; g < Grupos->Count(); ++g) Grupos->fGetGrupo(g)->ContadorCanvisGrup = 1;
        if (!hiHa) {
            // A report without rows prints nothing on this page, heads included, and the page
            // counter is put back to 0.
            fNumPlanaActual = 0;
            return surt(false);
        }
    } else {
        InicialitzaSumes(2, QString());
    }
    BuidaUltimsTextos();
    const tLLPapel::Dispositiu* disp = DispositiuImpressora();
    const double altoCm = Papel.AltoCm(disp), anchoCm = Papel.AnchoCm(disp);
    tLLTamanyPlana zona;
    zona.LeftCm = Papel.MargenIzquierdoCm;
    zona.TopCm = Papel.MargenSuperiorCm;
    zona.WidthCm = anchoCm - Papel.MargenIzquierdoCm - Papel.MargenDerechoCm;
    zona.HeightCm = altoCm - Papel.MargenSuperiorCm - Papel.MargenInferiorCm;
    const tLLMargenesCm fisics = tLLPapel::MargesFisicsImpressoraCm(TipusDestiImpressio == tLLTDIImpressora ? disp : nullptr);
    // A printer's origin is the corner of its printable area, so its physical margin is taken off
    // ours: a 1 cm margin over a physical 0.4 leaves 0.6. A margin smaller than the physical one
    // is held at 0.
    zona.LeftCm = std::max(0.0, zona.LeftCm - fisics.IzquierdoCm);
    zona.TopCm = std::max(0.0, zona.TopCm - fisics.SuperiorCm);
    const tLLTamanyPlana zonaPlena = zona;
    fZonaPlanaOnImprimir = zona;
    fPosicioYCmPrimeraImpressioEtiquetaAPlana = -1;
    if (AmbFons(TipusDestiImpressio)) Fondo->ImprimirBandaFons(*this, parCanvas, true, fZonaPlanaOnImprimir);

    // One group foot that replaces the page foot is enough to leave the page feet out of the
    // reserved height; the replacing feet are reserved instead.
    bool hiHaSubstitut = false;
    for (int b = 0; b < Bandas->Count(); ++b) {
        const tLLBanda* banda = Bandas->fGetBanda(b);
        if (banda->TipoBanda == tLLTB_PieGrupo && banda->SustituirPiePaginaPorPiegrupo) hiHaSubstitut = true;
    }
    double reserva = 0;
    for (int b = 0; b < Bandas->Count(); ++b) {
        const tLLBanda* banda = Bandas->fGetBanda(b);
        if ((banda->TipoBanda == tLLTB_PiePagina && !hiHaSubstitut) ||
            (banda->TipoBanda == tLLTB_PieGrupo && banda->SustituirPiePaginaPorPiegrupo))
            reserva += banda->HeightCm;
    }
    // The body must not run into the feet. A sheet of 29.7 cm with margins of 1 and 1 has 27.7;
    // with a foot of 1.5 the heads and body share 26.2.
    fZonaPlanaOnImprimir.HeightCm -= reserva;

    const bool exporta = EsFullaCalcul(TipusDestiImpressio) || EsCsvTxt(TipusDestiImpressio);
    for (int b = 0; b < Bandas->Count(); ++b) {
        tLLBanda* banda = Bandas->fGetBanda(b);
        const bool cap = (banda->TipoBanda == tLLTB_InicioInforme && fNumPlanaActual == OffsetNumPlanaDocument) ||
                         banda->TipoBanda == tLLTB_MembretePagina || banda->TipoBanda == tLLTB_CabeceraPagina ||
                         (banda->TipoBanda == tLLTB_CabeceraGrupo && banda->CabGrupoReImprimirAlCambiarPagina && !exporta);
        if (!cap) continue;
        const tLLResultatImprimirBanda res = banda->ImprimirBanda(*this, parCanvas, fZonaPlanaOnImprimir);
        // A head repeated here must not print again when the body reaches it. One that waits for
        // the feet of the old group stays as it is, since its own turn is still to come.
        if (banda->TipoBanda == tLLTB_CabeceraGrupo && banda->CalImprimirPerCanviGrup != tLLBCalImprimirPerCanviGrup_Si_DespresPeus)
            banda->CalImprimirPerCanviGrup = tLLBCalImprimirPerCanviGrup_No;
        // A head that does not fit ends the report, as the following page would offer it no more
        // room.
        if (res == tLLRIBNoHiQuebAFulla) return surt(false);
        if (res == tllRIBSiImpresa || res == tllRIBSiImpresaPeroCalReimprimir) fUltimaBandaImpresa = b;
    }

    if (!fArribatFiBD) {
        for (;;) {
            bool cos = ImprimeixBandesCos(parCanvas);
            while (cos && !fArribatFiBD) cos = ImprimeixBandesCos(parCanvas);
            if (cos && fArribatFiBD)
                while (fNumBandaImprimint < Bandas->Count() && Bandas->fGetBanda(fNumBandaImprimint)->TipoBanda < tLLTB_FinalInforme)
                    ++fNumBandaImprimint;
            const tLLBanda* ultima = fUltimaBandaImpresa < Bandas->Count() ? Bandas->fGetBanda(fUltimaBandaImpresa) : nullptr;
            // With labels running down the page, a full page means a full column: the body goes on
            // in the next one until the columns of the line are used up, and just then does the
            // page end.
            if (ultima != nullptr && ultima->NumeroEtiquetasLinea > 1 && ultima->EtiquetasOrdenImpresionVertical) {
                if (++fNumColumnaEtiquetaImprimint >= ultima->NumeroEtiquetasLinea) {
                    fNumColumnaEtiquetaImprimint = 0;
                    break;
                }
                if (fArribatFiBD) break;
                // The zone moves right by one label, returns to the height of the first label on
                // the page and gets its height again from the sheet, because printing the previous
                // column used it up.
                fZonaPlanaOnImprimir.LeftCm += ultima->WidthCm;
                fZonaPlanaOnImprimir.TopCm = fPosicioYCmPrimeraImpressioEtiquetaAPlana;
                fZonaPlanaOnImprimir.HeightCm = altoCm - fZonaPlanaOnImprimir.TopCm - Papel.MargenInferiorCm - reserva;
                continue;
            }
            break;
        }
    }

    bool hiHaPeuInforme = false;
    for (int b = 0; b < Bandas->Count(); ++b) hiHaPeuInforme |= Bandas->fGetBanda(b)->TipoBanda == tLLTB_FinalInforme;
    if (fArribatFiBD) {
        r = false;
        // The page was broken right after a group foot that ended the data. The report foot has
        // not been tried yet, so it gets a page of its own, where the body is skipped.
        if (hiHaPeuInforme && fNumBandaImprimint >= 0 && fNumBandaImprimint < Bandas->Count() &&
            Bandas->fGetBanda(fNumBandaImprimint)->TipoBanda == tLLTB_PieGrupo) {
            ++fNumBandaImprimint;
            r = true;
        } else {
            while (fNumBandaImprimint >= 0 && fNumBandaImprimint < Bandas->Count() &&
                   Bandas->fGetBanda(fNumBandaImprimint)->TipoBanda == tLLTB_FinalInforme) {
                tLLBanda* banda = Bandas->fGetBanda(fNumBandaImprimint);
                // A report footer taller than an empty page prints once, clipped, rather than moving on forever.
                fDades->forcaRetallada = fDades->cosBuit && banda->HeightCm > fZonaPlanaOnImprimir.HeightCm;
                const tLLResultatImprimirBanda res = banda->ImprimirBanda(*this, parCanvas, fZonaPlanaOnImprimir);
                fDades->forcaRetallada = false;
                // The index is not advanced, so the same foot prints again below itself as many
                // times as its formula asks.
                if (res == tllRIBSiImpresaPeroCalReimprimir) continue;
                if (res == tLLRIBNoHiQuebAFulla) {
                    // Another page is asked for; the index stays on this foot, and since the data
                    // are finished the next page comes straight to it.
                    r = true;
                    break;
                }
                if (res == tllRIBSiImpresa) fUltimaBandaImpresa = fNumBandaImprimint;
                ++fNumBandaImprimint;
            }
        }
    }

    // The last page of a report that has a report foot carries no page feet.
    if (!(fArribatFiBD && hiHaPeuInforme && !r)) {
        tLLTamanyPlana peu = zonaPlena;
        peu.HeightCm = altoCm - Papel.MargenSuperiorCm - Papel.MargenInferiorCm;
        // The feet are placed from the bottom upwards. On a sheet of 29.7 cm with margins of 1 the
        // zone ends at 28.7, and 1.5 of reserved height puts the first foot at 27.2. The height
        // given is far more than what remains below, so the fit test in ImprimirBanda does not
        // turn the feet away.
        peu.TopCm = Papel.MargenSuperiorCm + peu.HeightCm;
        if (TipusDestiImpressio != tLLTDIPreview && TipusDestiImpressio != tLLTDIPreview1SolaFulla) peu.TopCm -= fisics.SuperiorCm;
        peu.HeightCm += 1.0;
        peu.TopCm -= reserva;
        const tLLBanda* ultima = fUltimaBandaImpresa < Bandas->Count() ? Bandas->fGetBanda(fUltimaBandaImpresa) : nullptr;
        const bool ultimaEsPeuGrup = ultima != nullptr && ultima->TipoBanda == tLLTB_PieGrupo;
        for (int b = 0; b < Bandas->Count(); ++b) {
            tLLBanda* banda = Bandas->fGetBanda(b);
            tLLResultatImprimirBanda res = tLLRIBNoCalImprimir;
            if (banda->TipoBanda == tLLTB_PiePagina) {
                // After a group foot the cursor is already on the next record, so the page foot
                // steps back to read the last one printed and then forward again. The two moves
                // must stay paired, since each one exchanges the positions.
                if (ultimaEsPeuGrup) fSalta(tLLS_TornaUltimAcceditPerPintarPeuGrup);
                res = banda->ImprimirBanda(*this, parCanvas, peu);
                if (ultimaEsPeuGrup) fSalta(tLLS_TornaUltimAcceditContinua);
            } else if (banda->TipoBanda == tLLTB_PieGrupo && banda->SustituirPiePaginaPorPiegrupo && !ultimaEsPeuGrup) {
                res = banda->ImprimirBanda(*this, parCanvas, peu);
            } else {
                continue;
            }
            if (res == tLLRIBNoHiQuebAFulla) break;
        }
    }
    // The background items that carry a condition come last, so their expressions see the state
    // that the contents of the page left behind.
    if (AmbFons(TipusDestiImpressio)) Fondo->ImprimirBandaFons(*this, parCanvas, false, zonaPlena);
    return surt(r);
}

// Finds and prints the next body band, reading a record when the detail bands are over. It returns
// false when the page has to end. The band types are compared by order: page bands, group head,
// detail, group foot, report foot; the bands themselves must stand in that order too.
bool tLLInforme::ImprimeixBandesCos(QPainter* parCanvas) {
    bool r = true;
    const int n = Bandas->Count();
    auto banda = [&](int i) { return Bandas->fGetBanda(i); };
    ++fNumBandaImprimint;
    for (;;) {
        while (fNumBandaImprimint < n && banda(fNumBandaImprimint)->TipoBanda < tLLTB_CabeceraGrupo) ++fNumBandaImprimint;
        // A head that is not due, or that still waits for the feet of the old group, is passed
        // over.
        while (fNumBandaImprimint < n && banda(fNumBandaImprimint)->TipoBanda == tLLTB_CabeceraGrupo &&
               banda(fNumBandaImprimint)->CalImprimirPerCanviGrup != tLLBCalImprimirPerCanviGrup_Si)
            ++fNumBandaImprimint;
        const int c = fNumBandaImprimint;
        if (c < n && (banda(c)->TipoBanda == tLLTB_CabeceraGrupo || banda(c)->TipoBanda == tLLTB_Detalle)) break;
        // The next record is read once per pass, on the first band after the details, or past the
        // last band when nothing follows them. A band carried over from the previous page means
        // that the record was already read, and reading again would lose one.
        if (!fHiHaPeuDeGrupPendentImprimirPaginaAnterior &&
            ((c < n && banda(c)->TipoBanda > tLLTB_Detalle && (c == 0 || banda(c - 1)->TipoBanda <= tLLTB_Detalle)) ||
             (c >= n && banda(n - 1)->TipoBanda <= tLLTB_Detalle)))
            fArribatFiBD = !LlegeixSeguentRegistre();
        if (c < n && banda(c)->TipoBanda == tLLTB_PieGrupo) break;
        if (fArribatFiBD) return r;
        // Without a foot in the way, a new pass over the bands begins for the record just read.
        fNumBandaImprimint = 0;
        for (int g = 0; g < Grupos->Count(); ++g) {
            tLLGrupo* grup = Grupos->fGetGrupo(g);
            if (!grup->HiHaHagutCanviGrup) continue;
            // The change is taken up here, after the feet have printed with the old totals and
            // before the new heads: the counter goes up and the group's sums restart from the new
            // record.
            grup->HiHaHagutCanviGrup = false;
            ++grup->ContadorCanvisGrup;
            InicialitzaSumes(3, grup->NombreGrupo);
        }
    }
    const bool jaAjornada = fHiHaPeuDeGrupPendentImprimirPaginaAnterior;
    fHiHaPeuDeGrupPendentImprimirPaginaAnterior = false;
    const int c = fNumBandaImprimint;
    tLLBanda* b = c < n ? banda(c) : nullptr;
    // A group foot prints when its group has closed; in other passes it is walked over without
    // effect.
    const bool potImprimir = b != nullptr && (b->TipoBanda != tLLTB_PieGrupo || b->CalImprimirPerCanviGrup == tLLBCalImprimirPerCanviGrup_Si);
    // A group band that its reprint formula prints again stays due until its last printing.
    bool reimprimir = false;
    if (b != nullptr && !fArribatFiBD && potImprimir) {
        // A body band taller than an empty page prints once, clipped, on a page of its own.
        fDades->forcaRetallada = fDades->cosBuit && jaAjornada && b->HeightCm > fZonaPlanaOnImprimir.HeightCm;
        const tLLResultatImprimirBanda res = b->ImprimirBanda(*this, parCanvas, fZonaPlanaOnImprimir);
        fDades->forcaRetallada = false;
        if (res == tLLRIBNoHiQuebAFulla) {
            // The band is carried over to the next page. The index steps back because the next
            // call begins by adding one, which lands on this same band, and the mark keeps that
            // call from reading another record.
            fHiHaPeuDeGrupPendentImprimirPaginaAnterior = true;
            --fNumBandaImprimint;
            return false;
        }
        if (res == tllRIBSiImpresaPeroCalReimprimir) --fNumBandaImprimint;
        reimprimir = res == tllRIBSiImpresaPeroCalReimprimir;
        if (res == tllRIBSiImpresa || res == tllRIBSiImpresaPeroCalReimprimir) {
            fUltimaBandaImpresa = c;
            fDades->cosBuit = false;
        }
    }
    // The page break after a band applies if its condition holds, so a band that was left out does
    // not end the page.
    if (b != nullptr && potImprimir && b->SaltarPagDespuesImprimir && b->AvaluaCondicionImpresion(*this)) r = false;
    if (reimprimir)
        return r;
    if (b != nullptr && (b->TipoBanda == tLLTB_CabeceraGrupo || b->TipoBanda == tLLTB_PieGrupo))
        b->CalImprimirPerCanviGrup = tLLBCalImprimirPerCanviGrup_No;
    if (fHiHaHagutAlgunCanviDeGrupAmbImpressioPeuGrup && b != nullptr && b->TipoBanda == tLLTB_PieGrupo &&
        (c == n - 1 || banda(c + 1)->TipoBanda > tLLTB_PieGrupo)) {
        // This was the last foot of the group change, so the cursor goes on to the record read
        // ahead. If that place is the end of the data, the body is over; if not, the heads that
        // were waiting become due.
        if (!fSalta(tLLS_TornaUltimAcceditContinua)) fArribatFiBD = true;
        else
            for (int i = 0; i < n; ++i)
                if (banda(i)->TipoBanda == tLLTB_CabeceraGrupo && banda(i)->CalImprimirPerCanviGrup == tLLBCalImprimirPerCanviGrup_Si_DespresPeus)
                    banda(i)->CalImprimirPerCanviGrup = tLLBCalImprimirPerCanviGrup_Si;
    }
    return r;
}

// ---- Bands ----

bool tLLBanda::CalReimprimir(tLLInforme& parInforme) {
    if (FormulaNumeroReimpresiones.trimmed().isEmpty()) return false;
    try {
        if (FormulaNumeroReimpresiones_NumExpressio < 0)
            FormulaNumeroReimpresiones_NumExpressio =
                parInforme.Avaluador->Compila(parInforme.AdaptaExpressioSegonsOpcions(FormulaNumeroReimpresiones));
        parInforme.Avaluador->Avalua(FormulaNumeroReimpresiones_NumExpressio);
        const double v = parInforme.Avaluador->Resultat(FormulaNumeroReimpresiones_NumExpressio).toDouble();
        // The formula gives the extra printings, not the total. With a value of 3 the counter
        // reaches 1, 2 and 3 and asks for more; at 4 it stops and returns to zero, after four
        // printings.
        ++fNumeroImpresiones;
        if (fNumeroImpresiones <= v) return true;
        fNumeroImpresiones = 0;
        return false;
    } catch (...) {
        return false;
    }
}

// Prints one band at the top of the zone and moves the zone down by its height. The zone is the
// caller's, so a band that does not print or does not fit leaves it untouched. The result tells
// the caller whether to go on, to print the same band again or to change page.
tLLResultatImprimirBanda tLLBanda::ImprimirBanda(tLLInforme& inf, QPainter* parCanvas, tLLTamanyPlana& zona) {
    if (TipoBanda == tLLTB_MembretePagina) {
        bool imprimeix = inf.ImprimirMembretes;
        if (imprimeix && !inf.FormulaCondicionImpresionMembretes.trimmed().isEmpty()) {
            try {
                if (inf.fFormulaCondicionImpresionMembretes_NumExpressio < 0)
                    inf.fFormulaCondicionImpresionMembretes_NumExpressio =
                        inf.Avaluador->Compila(inf.AdaptaExpressioSegonsOpcions(inf.FormulaCondicionImpresionMembretes));
                inf.Avaluador->Avalua(inf.fFormulaCondicionImpresionMembretes_NumExpressio);
                const QVariant v = inf.Avaluador->Resultat(inf.fFormulaCondicionImpresionMembretes_NumExpressio);
                // Just a clear false keeps the letterhead out; a result of another type, or a
                // failing expression, prints it.
                imprimeix = v.typeId() != QMetaType::Bool || v.toBool();
            } catch (...) {
            }
        }
        if (!imprimeix) return tLLRIBNoCalImprimir;
    }
    if (!AvaluaCondicionImpresion(inf)) return tLLRIBNoCalImprimir;
    const bool forca = inf.ForcaImpressioRetallada();
    // A band exactly as high as the remaining space still fits. The clipped printing passes this
    // test, or a band taller than the page would be carried over without end.
    if (HeightCm > zona.HeightCm && !forca) return tLLRIBNoHiQuebAFulla;
    // A record's article picture that would not fit moves the detail band to the next page.
    if (inf.CalFerTestSaltPlanaSiImatgeMassaGran && TipoBanda == tLLTB_Detalle && !forca)
        for (int i = 0; i < ItemCount(); ++i)
            if (auto* im = dynamic_cast<tLLImagen*>(Item(i)); im != nullptr && im->TopCm + im->HeightCm > zona.HeightCm &&
                                                               im->TablaFichero.trimmed() == QLatin1String("KDART") &&
                                                               im->ImatgeVariableImprimeixValor(inf))
                return tLLRIBNoHiQuebAFulla;
    // Cleared for each band, so that the row is closed below just when this band has written a
    // cell.
    inf.ExportLineaPlena = false;
    tLLTamanyPlana copia = zona;
    const bool etiquetesFila = NumeroEtiquetasLinea > 1 && !EtiquetasOrdenImpresionVertical;
    // Labels side by side share the same top: in column 2, with labels 7 cm wide, the left edge
    // moves by 14. The copy keeps that shift out of the caller's zone.
    if (etiquetesFila) copia.LeftCm += inf.fNumColumnaEtiquetaImprimint * WidthCm;
    const bool etiqueta = NumeroEtiquetasLinea >= 1;
    if (!(etiqueta && inf.fNumEtiquetaASaltarAlPrincipi >= 1)) {
        if (forca && parCanvas != nullptr) {
            parCanvas->save();
            // Centimetres become device units through the resolution: at 96 dots per inch one
            // centimetre is about 37.8. The clip ends at the height left in the zone, so the rest
            // of the band is cut off.
            const double ppp = parCanvas->device()->logicalDpiX() / 2.54, pppY = parCanvas->device()->logicalDpiY() / 2.54;
            parCanvas->setClipRect(QRectF(copia.LeftCm * ppp, copia.TopCm * pppY, copia.WidthCm * ppp, zona.HeightCm * pppY));
        }
        Imprimir(inf, parCanvas, copia, 100, false);
        if (forca && parCanvas != nullptr) parCanvas->restore();
    }
    if (NumeroEtiquetasLinea > 1 && inf.fPosicioYCmPrimeraImpressioEtiquetaAPlana < 0)
        inf.fPosicioYCmPrimeraImpressioEtiquetaAPlana = zona.TopCm;
    tLLResultatImprimirBanda r = tllRIBSiImpresa;
    if (etiqueta && inf.fNumEtiquetaASaltarAlPrincipi >= 1) {
        // A skipped label takes its place on the sheet without being drawn. It is reported as
        // needing to print again, so the record is not used up and goes to the following label.
        --inf.fNumEtiquetaASaltarAlPrincipi;
        r = tllRIBSiImpresaPeroCalReimprimir;
    } else if (CalReimprimir(inf)) {
        r = tllRIBSiImpresaPeroCalReimprimir;
    }
    // A special printing returns before the export row is closed and before the zone or the label
    // column moves.
    if (OnImprimirEspecial) {
        OnImprimirEspecial(inf, parCanvas, zona);
        return r;
    }
    if (inf.ExportLineaPlena) {
        if (EsFullaCalcul(inf.TipusDestiImpressio) && inf.ExportXLS != nullptr && inf.Document() != nullptr) {
            const bool titols = inf.TipusDestiImpressio == tLLTDIExportXLS97Titols || inf.TipusDestiImpressio == tLLTDIExportXLSTitols;
            const bool xls97 = inf.TipusDestiImpressio == tLLTDIExportXLS97 || inf.TipusDestiImpressio == tLLTDIExportXLS97Titols;
            // ExportXLSFilaActual starts at 0 and does not count the titles. In the older format
            // without titles the sheet changes after index 65535; with titles the limit drops by
            // one, because index 65534 was written one row lower.
            const quint32 limit = (xls97 ? 65536u : 1048575u) - (titols ? 1u : 0u);
            if (inf.ExportXLSFilaActual + 1 == limit) {
                // The widths are set before the next sheet is added, while the column count still
                // belongs to this one.
                inf.ExportXLS->AmpladaAutomatica(inf.ExportXLSColumnesCount);
                inf.ExportXLSColumnesCount = 0;
                QString nom = QString::number(inf.ExportXLS->NumFulles() + 1);
                // The description is cut to 27 characters so that, with the comma, the blank and a
                // number of up to two digits, the name stays within the 31 that Excel allows.
                if (inf.Opcions.ExisteixOpcio(QStringLiteral("DescripcionDocumento")))
                    nom = inf.Opcions.fBuscaValorOpcio(QStringLiteral("DescripcionDocumento")).toString().left(27).trimmed() +
                          QStringLiteral(", ") + nom;
                inf.ExportXLS->AfegeixFulla(nom);
                inf.ExportXLSFilaActual = 0;
                inf.ExportTitolsEscrits = false;
            } else {
                ++inf.ExportXLSFilaActual;
            }
            inf.ExportXLSColumnaActual = 0;
        } else if (EsCsvTxt(inf.TipusDestiImpressio)) {
            inf.EscriuExport("\r\n");
            inf.ExportCSVColumna = 0;
        }
        if (tLLDocument* d = inf.Document()) ++d->ExportNumLineaExportada;
    }
    if (etiquetesFila) {
        // Until the last label of the line the zone does not move down: with 3 per line, columns 0
        // and 1 return here, and column 2 goes back to 0 and lets the height be taken.
        if (inf.fNumColumnaEtiquetaImprimint < NumeroEtiquetasLinea - 1) {
            ++inf.fNumColumnaEtiquetaImprimint;
            return r;
        }
        inf.fNumColumnaEtiquetaImprimint = 0;
    }
    zona.TopCm += HeightCm;
    zona.HeightCm -= HeightCm;
    return r;
}

void tLLBanda::Imprimir(tLLInforme& inf, QPainter* parCanvas, const tLLTamanyPlana& zona, int parZoom, bool parModusDisseny) {
    // A picture may reach below its own band; each detail band takes its height off what is still
    // covered, down to zero.
    if (TipoBanda == tLLTB_Detalle && inf.HeightCmOcupatPerImatgeAnterior > 0)
        inf.HeightCmOcupatPerImatgeAnterior = std::max(0.0, inf.HeightCmOcupatPerImatgeAnterior - HeightCm);
    // Nothing is drawn, but ImprimirBanda still takes the height, so the content begins below the
    // heading of preprinted paper.
    if (TipoBanda == tLLTB_MembretePagina && inf.MembreteEnBlanc) return;
    if (inf.Pautat && !inf.PautatManual) {
        QPainter* pautat = inf.CanvasPautatPreview != nullptr ? inf.CanvasPautatPreview : parCanvas;
        if (NumeroEtiquetasLinea > 1) {
            if (pautat != nullptr && (inf.TipusDestiImpressio == tLLTDIPreview || inf.TipusDestiImpressio == tLLTDIPreview1SolaFulla)) {
                const double ppp = pautat->device()->logicalDpiX() / 2.54, pppY = pautat->device()->logicalDpiY() / 2.54;
                pautat->save();
                pautat->setPen(QColor(192, 192, 192));
                pautat->setBrush(Qt::NoBrush);
                pautat->drawRect(QRectF(zona.LeftCm * ppp, zona.TopCm * pppY, WidthCm * ppp * parZoom / 100, HeightCm * pppY * parZoom / 100));
                pautat->restore();
            }
        } else if (TipoBanda == tLLTB_CabeceraGrupo || TipoBanda == tLLTB_Detalle || TipoBanda == tLLTB_PieGrupo) {
            // Shaded and plain bands alternate, starting with a plain one. The shading writes the
            // width and colour into the band itself, and they stay there after this printing.
            if (inf.SeguentPautatGris) {
                WidthCm = zona.WidthCm;
                ColorFondo = 15790320;
                if (pautat != nullptr) tLLfItem::Imprimir(inf, pautat, tLLTamanyPlana{zona.LeftCm, zona.TopCm, 0, 0}, parZoom, parModusDisseny);
            }
            inf.SeguentPautatGris = !inf.SeguentPautatGris;
        }
    }
    if (!EsFullaCalcul(inf.TipusDestiImpressio) && !EsCsvTxt(inf.TipusDestiImpressio)) {
        // On a PDF page the texts of the band's formulas and labels go out as few runs; what another
        // item draws comes after the texts of the items before it, as drawn one by one.
        tLLTextsPdfJunts texts(inf.TipusDestiImpressio == tLLTDIExportPDF && !parModusDisseny ? parCanvas : nullptr);
        for (int i = 0; i < ItemCount(); ++i)
            if (tLLfItem* it = Item(i); it != nullptr && it->AvaluaCondicionImpresion(inf)) {
                // The joined texts go out before anything that is neither a formula nor a label is
                // drawn; otherwise a picture or a box could end up under texts that should lie
                // beneath it.
                if (dynamic_cast<tLLFormula*>(it) == nullptr && dynamic_cast<tLLEtiqueta*>(it) == nullptr) texts.Buida();
                it->Imprimir(inf, parCanvas, zona, parZoom, parModusDisseny);
            }
        return;
    }
    // A group's head or foot and the report's totals go under the detail's columns (a report with no
    // export widths): each cell at the column it stands over, numbers first, a clash at the nearest
    // free column.
    const bool sotaDetall = inf.SenseAmpladesExportacio && !inf.ExportColumnesDetall.empty() &&
                            (TipoBanda == tLLTB_CabeceraGrupo || TipoBanda == tLLTB_PieGrupo || TipoBanda == tLLTB_FinalInforme);
    // Worked out at the first printing and kept for the rest of the run;
    // InicialitzaImprimirInforme clears it. Column -1 means that the item has no place.
    if (OrdenExportacion.empty()) {
        OrdenExportacion = OrdreExportacioItems(*this);
        ColumnesExportacio.assign(OrdenExportacion.size(), -1);
        if (sotaDetall) {
            std::vector<size_t> ordre(OrdenExportacion.size());
            for (size_t k = 0; k < ordre.size(); ++k) ordre[k] = k;
            // Decides who chooses a column first: numeric and money formulas, then other formulas,
            // then labels. Items ranked 3, such as pictures or formulas without width, are not
            // exported here.
            const auto prioritat = [&](size_t k) {
                const tLLfItem* it = Item(OrdenExportacion[k]);
                const auto* f = dynamic_cast<const tLLFormula*>(it);
                if (f != nullptr && f->AmpladaExportacio(inf) != 0)
                    return f->TipoCampo == tLLtcpNumerico || f->TipoCampo == tLLtcpMonedaPrograma ? 0 : 1;
                return dynamic_cast<const tLLEtiqueta*>(it) != nullptr ? 2 : 3;
            };
            std::stable_sort(ordre.begin(), ordre.end(), [&](size_t a, size_t b) { return prioritat(a) < prioritat(b); });
            std::vector<bool> presa;
            for (size_t k : ordre) {
                if (prioritat(k) == 3) continue;
                int c = ColumnaDetall(*Item(OrdenExportacion[k]), inf.ExportColumnesDetall);
                if (size_t(c) < presa.size() && presa[size_t(c)]) {
                    int lliure = -1;
                    // Looks outwards from the taken column, right before left at each distance.
                    // With columns 2 and 3 taken out of four, a clash at 2 finds 3 taken and
                    // settles on 1. Beyond the end of the list is always free, so a place is
                    // found, even if it lies past the detail's last column.
                    for (int d = 1; lliure < 0 && d <= int(presa.size()) + 1; ++d) {
                        if (size_t(c + d) >= presa.size() || !presa[size_t(c + d)]) lliure = c + d;
                        else if (c - d >= 0 && !presa[size_t(c - d)]) lliure = c - d;
                    }
                    c = lliure;
                }
                if (size_t(c) >= presa.size()) presa.resize(size_t(c) + 1, false);
                presa[size_t(c)] = true;
                ColumnesExportacio[k] = c;
            }
        }
    }
    if (sotaDetall) {
        // From the left, so a CSV or text line writes its fields in order.
        std::vector<size_t> perColumna;
        for (size_t k = 0; k < OrdenExportacion.size(); ++k)
            if (ColumnesExportacio[k] >= 0) perColumna.push_back(k);
        std::stable_sort(perColumna.begin(), perColumna.end(),
                         [&](size_t a, size_t b) { return ColumnesExportacio[a] < ColumnesExportacio[b]; });
        for (size_t k : perColumna) {
            tLLfItem* it = Item(OrdenExportacion[k]);
            // An item left out needs no empty cell of its own, because PosaColumnaExportacio fills
            // the gap when the next cell is placed.
            if (it == nullptr || !it->AvaluaCondicionImpresion(inf)) continue;
            inf.PosaColumnaExportacio(ColumnesExportacio[k]);
            if (auto* e = dynamic_cast<tLLEtiqueta*>(it)) {
                const int col = ColumnesExportacio[k];
                // A label is written straight as a text cell, with the width of the detail column
                // above it so that a fixed-width line stays aligned; past the last column the
                // width is 1.
                inf.ExportaTextCella(e->TexteSegonsIdiomaActiu(inf),
                                     size_t(col) < inf.ExportColumnesDetall.size()
                                         ? inf.ExportColumnesDetall[size_t(col)]->AmpladaExportacio(inf)
                                         : 1);
            } else {
                it->Imprimir(inf, parCanvas, zona, parZoom, parModusDisseny);
            }
        }
        return;
    }
    // The plain export: the cells follow one another in reading order and no column is fixed
    // beforehand, which is why a missing cell has to be replaced by an empty one.
    for (int idx : OrdenExportacion) {
        tLLfItem* it = Item(idx);
        if (it == nullptr) continue;
        if (it->AvaluaCondicionImpresion(inf)) it->Imprimir(inf, parCanvas, zona, parZoom, parModusDisseny);
        else if (auto* f = dynamic_cast<tLLFormula*>(it); f != nullptr && f->AmpladaExportacio(inf) != 0)
            // An item its condition leaves out keeps its column, empty.
            inf.ExportaCellaBuida(f->AmpladaExportacio(inf), f);
    }
}

tLLResultatImprimirBanda tLLFondo::ImprimirBandaFons(tLLInforme& inf, QPainter* parCanvas, bool parPreviImpressioContingut,
                                                    tLLTamanyPlana zona) {
    // Set just before printing because Imprimir has no parameter for the pass. The zone comes by
    // value, so the height of the background is not taken from the page.
    fPreviImpressioContingut = parPreviImpressioContingut;
    return ImprimirBanda(inf, parCanvas, zona);
}

void tLLFondo::Imprimir(tLLInforme& inf, QPainter* parCanvas, const tLLTamanyPlana& zona, int parZoom, bool parModusDisseny) {
    for (int i = 0; i < ItemCount(); ++i) {
        tLLfItem* it = Item(i);
        if (it == nullptr) continue;
        const bool senseCondicio = it->FormulaCondicionImpresion.trimmed().isEmpty();
        // Each item belongs to exactly one of the two passes: those without a condition go under
        // the contents, those with one go after them. Without this test an unconditional item
        // would be drawn twice.
        if (fPreviImpressioContingut != senseCondicio) continue;
        if (senseCondicio || it->AvaluaCondicionImpresion(inf)) it->Imprimir(inf, parCanvas, zona, parZoom, parModusDisseny);
    }
}
