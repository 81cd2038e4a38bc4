// Mail-merge parts: for every row of the part's query (or of a program-filled pipe table) a merged copy of
// its rich-text pages, each merge field replaced by a column of the row, a company setting, a column of the
// user's record or the value of a formula; print-time questions as preview markers or as the answers given;
// pages produced one at a time on the printer, the preview or a PDF page of the page's own size.
#include "Llistats.Motor.FusioRTF.h"

#include "Llistats.Motor.AdaptacioSQL.h"
#include "Llistats.Motor.Avaluador.h"
#include "Llistats.Motor.Document.h"
#include "Llistats.Motor.Sortida.h"

#include "Z72.Core.ConnexioConsultes.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.Data.h"
#include "Z72.Core.Glob.h"
#include "Z72.Core.TaulesTemporals.h"
#include "Z72.EditorRTF.Document.h"
#include "Z72.EditorRTF.Camps.h"
#include "Z72.Util.Dates.h"
#include "Z72.Util.Exception.h"
#include "Z72.Util.Money.h"

#include <QPainter>
#include <QPaintDevice>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>

#include <cmath>

// ---- The engine's own rich-text editor ----

tLLEditorDocumentRTF::tLLEditorDocumentRTF() : fDocument(std::make_unique<tZ72DocumentRTF>()) {}
tLLEditorDocumentRTF::~tLLEditorDocumentRTF() = default;

bool tLLEditorDocumentRTF::TeMembrete() const { return tLLRTF::TeMembrete(*fDocument); }

// Reads the text into a temporary document first, so unreadable RTF returns false with the
// editor's header left as it was.
bool tLLEditorDocumentRTF::CopiaPaginaACapcalera(const QByteArray& parTextRTF, tLLRTFRangoPaginasMembrete parRang) {
    tZ72DocumentRTF origen;
    if (!origen.LlegeixRTF(parTextRTF)) return false;
    CopiaPaginaACapcaleraRTF(*fDocument, origen, parRang);
    return true;
}

// Replaces one header of the editor with the body of parOrigen. The source's page size and margins
// are overwritten on the way, so the caller passes a document it no longer needs with its own
// layout.
void CopiaPaginaACapcaleraRTF(tZ72DocumentRTF& parEditor, tZ72DocumentRTF& parOrigen, tLLRTFRangoPaginasMembrete parRang) {
    // The whole source on one page, without margins: a 40 cm sheet.
    parOrigen.Pagina.MargeSuperior = parOrigen.Pagina.MargeInferior = 0;
    // Page sizes are in twips, about 566.929 to the centimetre: 40 × 566.929 gives 22677.
    parOrigen.Pagina.Amplada = parOrigen.Pagina.Alcada = 22677;
    const tZ72RangPagines rang = parRang == tLLRTFRPM_1 ? trpPrimera : parRang == tLLRTFRPM_2_N ? trpSeguents : trpTotes;
    QTextDocument* desti = parEditor.Capcalera(rang);
    desti->clear();
    // Emptying drops the root frame, which is made again on first use: made here, in the thread that
    // owns the document, and not later by the preview thread that prints it.
    desti->rootFrame();
    QTextCursor c(desti);
    c.insertFragment(QTextDocumentFragment(parOrigen.Cos()));
    // Raised for the first-page range alone and never lowered here; the other two ranges leave the
    // flag as they find it.
    if (rang == trpPrimera) parEditor.PrimeraPropia = true;
    // Images are held by key beside the text, so the copied fragment needs them brought along. A
    // key the editor already has keeps the editor's image.
    for (auto it = parOrigen.Imatges.cbegin(); it != parOrigen.Imatges.cend(); ++it)
        if (!parEditor.Imatges.contains(it.key())) parEditor.Imatges.insert(it.key(), it.value());
}

// ---- Pages ----

namespace {
// A header or footer holding just spaces or empty paragraphs counts as absent, and so does a null
// one.
bool BlocAmbText(const QTextDocument* d) { return d != nullptr && !d->toPlainText().trimmed().isEmpty(); }

// A full copy of a rich text (through its own stream form).
std::unique_ptr<tZ72DocumentRTF> Copia(const tZ72DocumentRTF* parOrigen) {
    // A null source gives an empty document, so the caller always receives an object it can work
    // on and owns.
    auto r = std::make_unique<tZ72DocumentRTF>();
    if (parOrigen != nullptr) r->LlegeixRTF(parOrigen->EscriuRTF());
    return r;
}
}  // namespace

tLLRTF::tLLRTF(tLLComponent* AOwner) : tLLComponent(AOwner) {}
tLLRTF::~tLLRTF() = default;

bool tLLRTF::TeMembrete(const tZ72DocumentRTF& parEditorRTF) {
    for (tZ72RangPagines r : {trpTotes, trpPrimera, trpSeguents})
        if (BlocAmbText(parEditorRTF.Capcalera(r))) return true;
    return false;
}

// Returns whether a footer has text and, in parIndexHeaderFooter, its place among the six blocks:
// 3 for all pages, 4 for the first, 5 for the following ones, -1 when none has text. The first
// match wins, so text in both the first and following footers gives 4.
bool tLLRTF::TePeu(const tZ72DocumentRTF& parEditorRTF, int& parIndexHeaderFooter) {
    parIndexHeaderFooter = -1;
    const tZ72RangPagines rangs[] = {trpTotes, trpPrimera, trpSeguents};
    for (int i = 0; i < 3; ++i)
        if (BlocAmbText(parEditorRTF.Peu(rangs[i]))) {
            parIndexHeaderFooter = 3 + i;  // the three headers come first
            return true;
        }
    return false;
}

// The document the merge copies from. An open editor of the engine's own kind takes precedence
// over Texto, so unsaved edits are merged too. Otherwise Texto is parsed once and kept until it
// changes. The pointer stays owned by this object and a later call may replace what it points to;
// null means Texto could not be read.
tZ72DocumentRTF* tLLRTF::DocumentDisseny() {
    if (auto* propi = dynamic_cast<tLLEditorDocumentRTF*>(RTF.get())) return &propi->Document();
    // The cached copy is compared by content, so assigning an identical Texto costs no second
    // parse.
    if (!fDisseny || fTextoLlegit != Texto) {
        auto d = std::make_unique<tZ72DocumentRTF>();
        if (!Texto.isEmpty() && !d->LlegeixRTF(Texto)) return nullptr;
        // Stored only after a successful read: a failed one leaves the previous document and its
        // text paired.
        fDisseny = std::move(d);
        fTextoLlegit = Texto;
    }
    return fDisseny.get();
}

// Makes the editor on first request and keeps it. From then on DocumentDisseny returns this
// editor's document, and a later change to Texto is not read while the editor exists.
tLLEditorRTF* tLLRTF::EditorDisseny() {
    if (RTF) return RTF.get();
    auto e = std::make_unique<tLLEditorDocumentRTF>();
    if (!Texto.isEmpty() && !e->Document().LlegeixRTF(Texto)) return nullptr;
    RTF = std::move(e);
    return RTF.get();
}

// Zero until RefaPagina has merged and paginated a row, which makes PasPlana pass over the page.
int tLLRTF::PaginesMerge() const { return PaginacioMerge ? PaginacioMerge->Pagines() : 0; }

// Parses into a throwaway document, so nothing is changed; parError is optional and is written
// only on failure.
bool ValidaTextoRTF(const QByteArray& parTexto, QString* parError) {
    tZ72DocumentRTF d;
    tZ72ErrorLecturaRTF e;
    if (d.LlegeixRTF(parTexto, &e)) return true;
    if (parError != nullptr) *parError = e.Missatge;
    return false;
}

// ---- The part ----

struct tLLFusionRTF::DadesExecucio {
    // Filled together with taula by CreaTaulaTemporal; when a load fails both are dropped, the
    // plain pointer first.
    std::unique_ptr<LocalConnection> connexio;
    MemoryTable* taula = nullptr;  // the rows of the part's query
    bool oberta = false;           // the first row was reached (with or without a query)
};

namespace {
// A merge has no page number to offer while its formulas are evaluated, so Pagina gives -1 for any
// arguments.
qint32 FnPaginaFusio(void* const*, int) { return -1; }

// A value as the merge writes it: numbers with the program's decimal separator, dates as day/month/year.
QString TextValor(const QVariant& v) {
    // Null becomes empty text, not "0" or a zero date.
    if (!v.isValid() || v.isNull()) return QString();
    switch (v.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float: {
        // Fifteen significant digits hide binary rounding: 0.1 + 0.2 is written as 0.3, and
        // 1234.50 as 1234.5 with the program's separator in place of the point.
        QString t = QString::number(v.toDouble(), 'g', 15);
        return t.replace(u'.', SeparadorDecimalPrograma());
    }
    case QMetaType::QDate: return v.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    case QMetaType::QDateTime: {
        // A time of exactly midnight is taken as a date without time, so only the day is written.
        const QDateTime d = v.toDateTime();
        return d.time() == QTime(0, 0) ? d.date().toString(QStringLiteral("dd/MM/yyyy"))
                                        : d.toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"));
    }
    case QMetaType::QTime: return v.toTime().toString(QStringLiteral("hh:mm:ss"));
    case QMetaType::Bool: return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    default: break;
    }
    // Money is a custom type with no constant for the switch, so it is recognised here by its
    // metatype and written like the other numbers.
    if (v.canConvert<Money>() && v.metaType() == QMetaType::fromType<Money>()) {
        QString t = QString::number(v.value<Money>().toDouble(), 'g', 15);
        return t.replace(u'.', SeparadorDecimalPrograma());
    }
    return v.toString();
}

// Names whose formula result is a day number that has to be written as a date. The comparison is
// case-sensitive, so the caller passes the name in upper case.
bool EsDataAvaluada(const QString& nom) {
    return nom == QLatin1String("I_FECH_POD") || nom == QLatin1String("I_INI_EJER") || nom == QLatin1String("I_FIN_EJER") ||
           nom == QLatin1String("I_FECHA");
}

const QString kMarcaPregunta = QStringLiteral("XIDENTIFXQUADMELOXPREGX");
}  // namespace

tLLFusionRTF::tLLFusionRTF(tLLComponent* AOwner) : tLLComponent(AOwner) {}

// The data is closed while the evaluator still exists, so that it can be detached from the tables
// before they go.
tLLFusionRTF::~tLLFusionRTF() {
    FinalitzaImprimirFusionRTF();
    Avaluador.reset();
}

int tLLFusionRTF::QuantitatRTF() const {
    int n = 0;
    for (int i = 0; i < ComponentCount(); ++i)
        if (dynamic_cast<tLLRTF*>(Components(i)) != nullptr) ++n;
    return n;
}

// parIndex counts pages only: with components other, page, page, index 1 is the third component.
// It is therefore not interchangeable with IndexDe, which the question markers use. Out of range
// gives null.
tLLRTF* tLLFusionRTF::RTF(int parIndex) const {
    for (int i = 0, n = 0; i < ComponentCount(); ++i)
        if (auto* r = dynamic_cast<tLLRTF*>(Components(i))) {
            if (n == parIndex) return r;
            ++n;
        }
    return nullptr;
}

// The evaluator holds pointers to the row tables, so they are taken from it before fDades frees
// the query's table. The pipe table is detached but not freed.
void tLLFusionRTF::TancaDades() {
    if (Avaluador) {
        Avaluador->SetQuerySQL(nullptr);
        Avaluador->SetTaulaPIPE(nullptr);
    }
    fDades.reset();
}

void tLLFusionRTF::FinalitzaImprimirFusionRTF() {
    EstatProcesImpressio = tLLepi_Finalitzat;
    TancaDades();
}

// With a pipe handler set, the pipe table alone decides, even if the query still has rows. A table
// that is missing counts as finished.
bool tLLFusionRTF::Eof() const {
    if (OnCarregaRegistresaTaulaPIPE) return fTaulaPIPE == nullptr || fTaulaPIPE->Eof();
    return !fDades || fDades->taula == nullptr || fDades->taula->Eof();
}

// Starts a run with a new evaluator. Expression numbers belong to the evaluator that compiled
// them, so the ones remembered by the pages are dropped here as well.
void tLLFusionRTF::IniciaExpressionsAvaluador() {
    TancaDades();
    Avaluador.reset();
    Avaluador = std::make_unique<tLLAvaluador>();
    TFunctionRecord r;
    tLLAvaluador::FunctionRecordPredefinit(r);
    r.Name = QStringLiteral("Pagina");
    r.ResultType = rdtInteger;
    r.Function.I = TQexIntegerFunction(FnPaginaFusio);
    try {
        // If the function is refused, the run goes on without it.
        Avaluador->AfegeixFuncio(r, this);
    } catch (...) {
    }
    bool ok = false;
    qint32 idioma = Opcions.fBuscaValorOpcio(QStringLiteral("{NumeroIdioma}")).toString().trimmed().toInt(&ok);
    // A missing, non-numeric, zero or negative language falls back to 1: both "abc" and "-2" give
    // 1.
    if (!ok || idioma <= 0) idioma = 1;
    Avaluador->AfegeixVariable(QStringLiteral("Num_Idioma"), idioma);
    Avaluador->AfegeixVariable(QStringLiteral("Fecha"), DiaANumero(QDate::currentDate()));
    Avaluador->AfegeixVariable(QStringLiteral("DECIMALESMONEDA"), qint32(2));
    if (Opcions.ExisteixOpcio(QStringLiteral("Condiciones")))
        Avaluador->AfegeixVariable(QStringLiteral("CONDICIONES"), Opcions.fBuscaValorOpcio(QStringLiteral("Condiciones")).toString());
    for (int i = 0; i < ComponentCount(); ++i)
        if (auto* p = dynamic_cast<tLLRTF*>(Components(i))) {
            p->NumeroPaginaImpresa = 0;
            // -1 makes CondicioPagina compile the condition again in the new evaluator.
            p->FormulaCondicionImpresion_NumExpressio = -1;
        }
}

// Prepares a run without reading rows or drawing. Returns false when the part is not to be
// printed, because Previ declines or the print condition is false or fails; throws when a page's
// text is not valid RTF. It must come before ImprimirPlanaFusionRTF, which relies on the evaluator
// and the question numbers made here.
bool tLLFusionRTF::InicialitzaImprimirFusionRTF(dal::Connection* parConnexioSQL, const tZ72Opcions& parOpcions, QIODevice* parStreamDesti,
                                                tLLExportPDF* parExportPDF, tLLImpressora* parImpressora,
                                                tLLTipusDestiImpressio parTipusDestiImpressio) {
    ConnexioSQL = parConnexioSQL;
    Opcions = parOpcions;
    TipusDestiImpressio = parTipusDestiImpressio;
    // A context set beforehand is kept; the document's is only the fallback.
    if (ThreadZ72Ptr == nullptr)
        if (const auto* doc = dynamic_cast<const tLLDocument*>(Owner())) ThreadZ72Ptr = doc->ThreadZ72Ptr;
    // One before the first page, because PasPlana adds one before producing: with an offset of 1
    // the count starts at 0 and the first page is 1.
    fNumPlanaActual = OffsetNumPlanaDocument - 1;
    EstatProcesImpressio = tLLepi_Pendent;
    // The questions of every page, numbered in text order: globals ("??") and individuals ("?") apart.
    for (int i = 0; i < ComponentCount(); ++i) {
        auto* p = dynamic_cast<tLLRTF*>(Components(i));
        // The exact class name is required, so pages of a derived class get no question numbers,
        // although the other loops merge and print them.
        if (p == nullptr || p->NomClasse() != QLatin1String("tLLRTF")) continue;
        p->PREGI_NumFormulesPreg = p->PREGG_NumFormulesPreg = 0;
        p->NumeroPreguntaCamps.clear();
        // A preview run collects its questions anew; another destination uses the answers already given.
        if (TipusDestiImpressio == tLLTDIPreview || TipusDestiImpressio == tLLTDIPreview1SolaFulla) {
            p->LlistaEditPreguntesINDIVIDUALS.clear();
            p->LlistaEditPreguntesGLOBALS.clear();
        }
        const tZ72DocumentRTF* d = p->DocumentDisseny();
        if (d == nullptr)
            throw Exception(QStringLiteral("La página \"%1\" de la carta \"%2\" no contiene texto RTF válido")
                                .arg(p->Titulo.isEmpty() ? p->Name : p->Titulo, Name));
        for (const tZ72CampRTF& c : d->Camps()) {
            if (c.Tipus != tcCampFusio) continue;
            QString num;
            // The double mark is tested first, since it also ends in a single one.
            if (c.Nom.endsWith(QLatin1String("??"))) num = QString::number(++p->PREGG_NumFormulesPreg);
            else if (c.Nom.endsWith(u'?')) num = QString::number(++p->PREGI_NumFormulesPreg);
            p->NumeroPreguntaCamps.append(num);
        }
    }
    Impressora = parImpressora;
    ExportPDF = parExportPDF;
    ExportStream = parStreamDesti;
    IniciaExpressionsAvaluador();
    // Called once destinations, options and evaluator are in place, so the hook can use or change
    // them before the condition is evaluated.
    if (Previ && !Previ(*this)) return false;
    if (FormulaCondicionImpresion.trimmed().isEmpty()) return true;
    try {
        // This condition concerns the whole part and is evaluated before this run loads its rows;
        // conditions that depend on a row belong to the pages, in CondicioPagina.
        const int n = Avaluador->Compila(Avaluador->AdaptaExpressioSegonsOpcions(FormulaCondicionImpresion, Opcions));
        Avaluador->Avalua(n);
        return Avaluador->Resultat(n).toBool();
    } catch (...) {
        return false;
    }
}

// Moves to the first or next row and remakes every page for it. True means a row is ready to
// print; false means no more rows or a failed load, and the pages are then not remade. Any other
// move does nothing and returns true.
bool tLLFusionRTF::fSalta(tLLSalta parMoviment) {
    bool r = false;
    if (parMoviment == tLLS_Primer) {
        if (!fDades) fDades = std::make_unique<DadesExecucio>();
        // Set before loading, so a failed first load is not repeated on each page request.
        fDades->oberta = true;
        if (SQL.trimmed().isEmpty()) {
            // A part without a query is merged once: here it has its single row, and the move to
            // the next one returns false.
            r = true;
        } else {
            if (ConnexioSQL == nullptr || !ConnexioSQL->Connected()) return false;
            // Going back to the start reuses the rows already in memory instead of running the
            // query again, so a page shown twice is built from the same data.
            if (fDades->taula != nullptr) {
                fDades->taula->First();
            } else {
                // The statement goes through the report rules (options bound as quoted values, engine macros,
                // the MySQL dialect, one SELECT only) and runs in a read-only transaction.
                try {
                    // Each step works on the result of the previous one, and the check for a
                    // read-only statement comes last so that it sees the text that will be
                    // executed. An empty result means the statement was refused.
                    QString sql = AdaptaSQLSegonsOpcions(SQL, Opcions);
                    sql = AdaptaSQLaFnQ8(sql, ThreadZ72Ptr);
                    sql = AdaptaSQLaMySQL(sql, ThreadZ72Ptr);
                    sql = ExecutaNomesLectura_Comprova(sql);
                    if (sql.isEmpty()) return false;
                    dal::TransactionOptions o;
                    o.readOnly = true;
                    dal::Transaction t(*ConnexioSQL, o);
                    if (!t.Start()) return false;
                    dal::Query q(*ConnexioSQL, sql, &t);
                    if (!q.Open()) {
                        t.Rollback();
                        return false;
                    }
                    tZ72DefTaula def;
                    def.Nom = QStringLiteral("FUSIO");
                    AfegeixCampsDeDataSet(def.DefCamps, q, true);
                    fDades->taula = CreaTaulaTemporal(fDades->connexio, def, false);
                    if (fDades->taula == nullptr) throw Exception(QStringLiteral("memory table"));
                    tZ72ArrayOfVariant valors;
                    for (; !q.Eof(); q.Next()) {
                        LlegeixRegistreAValors(q, valors);
                        // Fixed-width columns can arrive padded to their length; without this,
                        // "ANA   " would leave a gap in the middle of a sentence.
                        for (int c = 0; c < q.FieldCount() && c < valors.size(); ++c)
                            if (q.Field(c).type == dal::FieldType::Char && valors[c].typeId() == QMetaType::QString) {
                                QString s = valors[c].toString();
                                while (s.endsWith(u' ')) s.chop(1);
                                valors[c] = s;
                            }
                        fDades->taula->Append();
                        OmpleRegistreDesDeValors(*fDades->taula, valors);
                        // One row that cannot be stored abandons the whole load, so letters are
                        // never printed from a partial set.
                        if (!fDades->taula->Post()) throw Exception(fDades->taula->LastError().message);
                    }
                    q.Close();
                    // Nothing was written, so there is nothing to commit. The rows now live in
                    // memory and no transaction stays open while pages are printed.
                    t.Rollback();
                    fDades->taula->First();
                } catch (...) {
                    // Leaves no half-filled table behind: Eof then reports the end, and a new move
                    // to the first row would run the query again.
                    fDades->taula = nullptr;
                    fDades->connexio.reset();
                    return false;
                }
                // The query is loaded even with a handler, and its columns serve as a second
                // source for fields the pipe table lacks. Formulas see the pipe table instead of
                // the query's.
                if (OnCarregaRegistresaTaulaPIPE) {
                    OnCarregaRegistresaTaulaPIPE(*this, fTaulaPIPE, tLLS_Primer);
                    if (fTaulaPIPE != nullptr) fTaulaPIPE->First();
                    Avaluador->SetTaulaPIPE(fTaulaPIPE);
                } else {
                    Avaluador->SetTaulaPIPE(fDades->taula);
                }
                // The company settings and the user's record as variables named like their columns.
                if (ThreadZ72Ptr != nullptr) {
                    auto registra = [&](const QString& taula, const std::function<QVariant(const QString&)>& valor) {
                        const int t = ThreadZ72Ptr->QuinaTaulaEs(taula);
                        // A table the context does not know adds no variables.
                        if (t < 0) return;
                        const tZ72DefinicioCamps& camps = ThreadZ72Ptr->Taules.at(size_t(t)).DefCamps;
                        for (int c = 0; c < camps.Count(); ++c) {
                            const tZ72DefinicioCamp* dc = camps.Items(c);
                            if (dc == nullptr) continue;
                            try {
                                const QVariant v = valor(dc->NomCamp);
                                if (EsTipusDadaNumeric(dc->Tipus)) {
                                    const double d = v.metaType() == QMetaType::fromType<Money>() ? v.value<Money>().toDouble() : v.toDouble();
                                    Avaluador->AfegeixVariable(dc->NomCamp, d);
                                } else if (dc->Tipus == tData || dc->Tipus == tHora || dc->Tipus == tDataHora) {
                                    // Dates and times become day numbers, with the time as a
                                    // fraction of the day: 06:00 is 21600000 / 86400000 = 0.25. An
                                    // empty value stays 0.
                                    double d = 0;
                                    if (v.typeId() == QMetaType::QDate) d = DiaANumero(v.toDate());
                                    else if (v.typeId() == QMetaType::QDateTime) d = DiaHoraANumero(v.toDateTime());
                                    else if (v.typeId() == QMetaType::QTime) d = v.toTime().msecsSinceStartOfDay() / 86400000.0;
                                    Avaluador->AfegeixVariable(dc->NomCamp, d);
                                } else if (dc->Tipus == tMemorandum) {
                                    Avaluador->AfegeixVariable(dc->NomCamp, v.isNull() ? QString() : dal::MemoText(v));
                                } else if (dc->Tipus == tCaracter) {
                                    Avaluador->AfegeixVariable(dc->NomCamp, v.isNull() ? QString() : v.toString());
                                }
                            } catch (...) {
                                // a column whose name the evaluator refuses has no variable
                            }
                        }
                    };
                    registra(ThreadZ72Ptr->NomTaulaINI(), [&](const QString& c) { return ThreadZ72Ptr->ValorINI(c); });
                    registra(QStringLiteral("USUARIOS"), [&](const QString& c) { return ThreadZ72Ptr->ValorUSU(c); });
                }
            }
            // The filter runs after the move and before Eof is asked, so if it moves the table
            // further, that is taken into account.
            if (FuncioFiltreNoSql) FuncioFiltreNoSql(*this, Opcions, tLLS_Primer);
            r = !Eof();
        }
        if (!r) return false;
    } else if (parMoviment == tLLS_Seguent) {
        if (SQL.trimmed().isEmpty() || !fDades || (fDades->taula == nullptr && fTaulaPIPE == nullptr)) return false;
        if (OnCarregaRegistresaTaulaPIPE) {
            if (fTaulaPIPE != nullptr) fTaulaPIPE->Next();
            // The handler is asked for more rows only once the current ones are used up. No
            // First() follows here, so it has to leave the table on the row to merge; otherwise
            // the check below ends the run.
            if (fTaulaPIPE == nullptr || fTaulaPIPE->Eof()) OnCarregaRegistresaTaulaPIPE(*this, fTaulaPIPE, tLLS_Seguent);
        } else {
            fDades->taula->Next();
        }
        if (FuncioFiltreNoSql) FuncioFiltreNoSql(*this, Opcions, tLLS_Seguent);
        if (Eof()) return false;
        r = true;
    } else {
        return true;
    }
    // Done after the move and the filter, because the merge reads its values from the current row.
    for (int i = 0; i < ComponentCount(); ++i)
        if (auto* p = dynamic_cast<tLLRTF*>(Components(i))) RefaPagina(*p, parMoviment);
    return r;
}

// Gives the text for one merge field, trying in order the working date, the pipe table, the
// query's table and finally the name evaluated as a formula. The result is never empty: blank text
// becomes one space, and so does any failure, so a bad field does not stop the letter.
QString tLLFusionRTF::RTFMailMergeGetText2(const QString& parNomCamp, const QString& parTextActual) {
    auto blanc = [&](QString t) {
        if (t.trimmed().isEmpty()) return QStringLiteral(" ");
        // Only a bare "0" is blanked, whatever the field's type; "0.00" stays.
        if (fCanviar_Zero_per_Blanc_a_Currency && t.trimmed() == QLatin1String("0")) return QStringLiteral(" ");
        return t;
    };
    if (fNoFerMaiMerge) return blanc(parTextActual);
    QString text;
    try {
        const QString nom = parNomCamp.mid(4).trimmed().remove(u'?');
        if (nom == QLatin1String("FECHPROG")) {
            // The working date of the document's database context (a queued job's carries the user's), else the
            // program's, else the document's.
            QDateTime data;
            if (ThreadZ72Ptr != nullptr && ThreadZ72Ptr->DataUsuari().isValid()) data = ThreadZ72Ptr->DataUsuari();
            else if (ExisteixGLOB() && GLOB().DataUsuari().isValid()) data = GLOB().DataUsuari();
            else if (tLLDocument* d = dynamic_cast<tLLDocument*>(Owner()); d != nullptr) data = d->DataUsuari;
            text = data.isValid() ? FormataDataCurta(data.date()) : QString();
        } else {
            MemoryTable* pipe = OnCarregaRegistresaTaulaPIPE ? fTaulaPIPE : nullptr;
            MemoryTable* taula = fDades ? fDades->taula : nullptr;
            if (pipe != nullptr && !pipe->Eof() && pipe->FieldIndex(nom) >= 0) {
                text = TextValor(pipe->Value(nom));
            } else if (taula != nullptr && !taula->Eof() && taula->FieldIndex(nom) >= 0) {
                text = TextValor(taula->Value(nom));
            } else if (!nom.isEmpty() && !fCampsNoCalFerMerge.contains(nom, Qt::CaseInsensitive) && Avaluador) {
                // The same text compiles to the same number: the formula stays compiled for the next row, and no
                // other compiled number moves.
                const int n = Avaluador->Compila(nom);
                Avaluador->Avalua(n);
                const QVariant v = Avaluador->Resultat(n);
                if (EsDataAvaluada(nom.toUpper())) {
                    const double dia = v.toDouble();
                    // Day number 0 stands for no date and prints blank.
                    text = dia == 0 ? QString() : FormataDataCurta(NumeroADia(dia));
                } else {
                    text = TextValor(v);
                }
            }
        }
    } catch (...) {
        text.clear();
    }
    return blanc(text);
}

// Builds one page for the current row: copies the design, fills headers, footers and body, places
// questions or answers, and paginates. Starting from the design each time keeps the previous row's
// values out of this one.
void tLLFusionRTF::RefaPagina(tLLRTF& p, tLLSalta parMoviment) {
    tZ72DocumentRTF* disseny = p.DocumentDisseny();
    p.RTFAmbMergeFet = Copia(disseny);
    tZ72DocumentRTF& m = *p.RTFAmbMergeFet;
    // Individual answers run on through the rows, while global ones restart at each row. With two
    // individual questions, row 1 takes answers 0 and 1 and row 2 takes 2 and 3; a global question
    // takes the same answer in both.
    if (parMoviment == tLLS_Primer) p.IdxPREGUNTAINDIVIDUALaTractar = 0;
    p.IdxPREGUNTAGLOBALaTractar = 0;
    const auto opcio = [&](const char* clau) { return Opcions.fBuscaValorOpcio(QString::fromLatin1(clau)).toString(); };
    bool merge = true;
    // In this correspondence preview nothing is merged unless the header-only option is "S".
    if (opcio("NombreDocumento") == QLatin1String("Z72CorrespondenciaPreview")) merge = opcio("{RTF_SoloMergeCabecera}") == QLatin1String("S");
    if (opcio("{RTF_NoCalMerge}") == QLatin1String("S")) merge = false;
    // Here the presence of the option is enough, whatever its value.
    const bool soloCabecera = Opcions.ExisteixOpcio(QStringLiteral("{RTF_SoloMergeCabecera}"));
    if (merge) {
        // The headers take their row's values; the footers too, unless only the header is merged (the
        // body and footers then stay as designed).
        for (const tZ72RangPagines rang : {trpTotes, trpPrimera, trpSeguents}) {
            for (QTextDocument* text : {m.Capcalera(rang), soloCabecera ? nullptr : m.Peu(rang)})
                for (const tZ72CampRTF& c : CampsTextRTF(text))
                    if (c.Tipus == tcCampFusio) PosaTextCampTextRTF(text, c.Id, RTFMailMergeGetText2(c.Nom, c.Text));
        }
    }
    if (merge && !soloCabecera) {
        // The fields are listed before any is replaced, because replacing text changes the
        // document being walked. The list also keeps the order that NumeroPreguntaCamps is matched
        // against.
        QList<tZ72CampRTF> camps;
        for (const tZ72CampRTF& c : m.Camps())
            if (c.Tipus == tcCampFusio) camps.append(c);
        for (const tZ72CampRTF& c : camps) m.PosaTextCamp(c.Id, RTFMailMergeGetText2(c.Nom, c.Text));
        const tLLDocument* doc = dynamic_cast<const tLLDocument*>(Owner());
        // Read from the document's own options, not from the part's. In the generator the
        // questions are neither marked nor answered.
        const bool enGenerador = doc != nullptr && doc->Opcions.fBuscaValorOpcio(QStringLiteral("{MostrarGenerador}")).toString() == QLatin1String("S");
        if (!enGenerador) {
            if (!camps.isEmpty() && opcio("{ForzarMostrarVentanaPreguntasRTF}") == QLatin1String("S")) {
                if (OnMostraPreguntesRTF) OnMostraPreguntesRTF(p);
            } else {
                const bool preview = TipusDestiImpressio == tLLTDIPreview || TipusDestiImpressio == tLLTDIPreview1SolaFulla;
                const int part = doc != nullptr ? doc->IndexDe(this) : 0;
                const int pagina = IndexDe(&p);
                int globals = 0;
                for (int i = 0; i < camps.size() && i < p.NumeroPreguntaCamps.size(); ++i) {
                    const QString num = p.NumeroPreguntaCamps.at(i);
                    if (num.isEmpty()) continue;
                    const bool global = camps.at(i).Nom.endsWith(QLatin1String("??"));
                    // The field is read again because the merge has just changed its text; that
                    // merged value becomes the question's initial answer.
                    const tZ72CampRTF actual = [&] {
                        for (const tZ72CampRTF& c : m.Camps())
                            if (c.Id == camps.at(i).Id) return c;
                        return camps.at(i);
                    }();
                    if (preview) {
                        int pos = 0;
                        if (global) {
                            // Global questions are recorded on the first row only, and later rows
                            // point to the same entries by their order in the page. Individual
                            // ones add a new entry per row.
                            ++globals;
                            if (parMoviment == tLLS_Primer) p.LlistaEditPreguntesGLOBALS.append({0, 0, num, actual.Text});
                            pos = globals - 1;
                        } else {
                            p.LlistaEditPreguntesINDIVIDUALS.append({0, 0, num, actual.Text});
                            pos = int(p.LlistaEditPreguntesINDIVIDUALS.size()) - 1;
                        }
                        // The marker is the fixed prefix followed by list position, part index,
                        // component index and kind: 0#1#2#G is the first global question of
                        // component 2 in part 1.
                        m.PosaTextCamp(actual.Id, kMarcaPregunta + QString::number(pos) + u'#' + QString::number(part) + u'#' +
                                                      QString::number(pagina) + u'#' + (global ? u'G' : u'I'));
                    } else if (global) {
                        // When there are fewer answers than questions, the field keeps its merged
                        // value.
                        if (p.IdxPREGUNTAGLOBALaTractar < p.LlistaEditPreguntesGLOBALS.size())
                            m.PosaTextCamp(actual.Id, p.LlistaEditPreguntesGLOBALS.at(p.IdxPREGUNTAGLOBALaTractar++).Valor);
                    } else if (p.IdxPREGUNTAINDIVIDUALaTractar < p.LlistaEditPreguntesINDIVIDUALS.size()) {
                        m.PosaTextCamp(actual.Id, p.LlistaEditPreguntesINDIVIDUALS.at(p.IdxPREGUNTAINDIVIDUALaTractar++).Valor);
                    }
                }
            }
        }
    }
    // The hook's last changes have to come before the pagination, which fixes the page count that
    // PasPlana relies on.
    if (OnAdaptaRTFSegonsMerge) OnAdaptaRTFSegonsMerge(m);
    p.PaginacioMerge = std::make_unique<tZ72PaginacioRTF>(m);
}

// Tells whether a page prints for the current row. The formula is compiled once per run and
// evaluated on each call, since its result can change with the row. An empty condition prints.
bool tLLFusionRTF::CondicioPagina(tLLRTF& p) {
    if (p.FormulaCondicionImpresion.trimmed().isEmpty() || !Avaluador) return true;
    if (p.FormulaCondicionImpresion_NumExpressio < 0) {
        try {
            p.FormulaCondicionImpresion_NumExpressio =
                Avaluador->Compila(Avaluador->AdaptaExpressioSegonsOpcions(p.FormulaCondicionImpresion, Opcions));
        } catch (...) {
            return true;  // a condition that does not compile lets the page print
        }
    }
    Avaluador->Avalua(p.FormulaCondicionImpresion_NumExpressio);
    return Avaluador->Resultat(p.FormulaCondicionImpresion_NumExpressio).toBool();
}

// A null canvas draws nothing, which is how pages are counted or skipped without output.
void tLLFusionRTF::PintaPlana(tLLRTF& p, int parPlana, QPainter* parCanvas) {
    if (parCanvas == nullptr || !p.PaginacioMerge) return;
    const double ppp = parCanvas->device() != nullptr ? parCanvas->device()->logicalDpiX() : 96.0;
    parCanvas->save();
    if (TipusDestiImpressio == tLLTDIImpressora && Impressora != nullptr) {
        // The page's origin is the paper's edge, not the printable area's.
        const tLLPapel::Dispositiu& d = Impressora->Dispositiu();
        // Offsets are in twips, 1440 to the inch: 240 twips at 600 dpi move the origin back by 100
        // pixels.
        parCanvas->translate(-d.OffsetXTwips * ppp / 1440.0, -d.OffsetYTwips * ppp / 1440.0);
    }
    p.PaginacioMerge->Pinta(*parCanvas, parPlana, ppp / 1440.0);
    parCanvas->restore();
}

// Produces one page and then moves on to where the next one will come from, crossing to another
// row if needed. The result tells whether a further page exists, not whether this one was drawn.
// On return the pages stand ready for the next call, which lets the caller look up the next page's
// size.
bool tLLFusionRTF::PasPlana(QPainter* parCanvas) {
    ++fNumPlanaActual;
    auto seguentAmbPagines = [&](int parDesDe) -> tLLRTF* {
        for (int i = parDesDe; i < ComponentCount(); ++i) {
            auto* p = dynamic_cast<tLLRTF*>(Components(i));
            // The page count is compared first, so a condition is not evaluated for a page that is
            // already finished or empty.
            if (p != nullptr && p->NumeroPaginaImpresa < p->PaginesMerge() && CondicioPagina(*p)) return p;
        }
        return nullptr;
    };
    auto reinicia = [&] {
        for (int i = 0; i < ComponentCount(); ++i)
            if (auto* p = dynamic_cast<tLLRTF*>(Components(i))) p->NumeroPaginaImpresa = 0;
    };
    bool produida = false;
    for (;;) {
        // Rows where no page prints are passed over until one gives a page or the rows run out.
        if (!produida) {
            if (tLLRTF* p = seguentAmbPagines(0)) {
                ++p->NumeroPaginaImpresa;
                PintaPlana(*p, p->NumeroPaginaImpresa, parCanvas);
                produida = true;
                // More pages for this row: the same page's next one, or a later page that prints.
                if (p->NumeroPaginaImpresa < p->PaginesMerge()) return true;
                if (seguentAmbPagines(IndexDe(p) + 1) != nullptr) return true;
            }
        } else if (seguentAmbPagines(0) != nullptr) {
            // The page was already drawn from an earlier row; this only confirms that the new row
            // has something to print.
            return true;
        }
        // The counters belong to a row, so they return to zero before the next row is merged.
        reinicia();
        if (!fSalta(tLLS_Seguent)) return false;
    }
}

// Places the run just after page parNumPlana. Pages are only reached forwards, by producing them
// without a canvas; going back from 7 to 3 with an offset of 1 restarts at the first row and
// advances three pages.
bool tLLFusionRTF::VesAPlana(int parNumPlana) {
    if (parNumPlana < fNumPlanaActual) {
        fNumPlanaActual = OffsetNumPlanaDocument - 1;
        for (int i = 0; i < ComponentCount(); ++i)
            if (auto* p = dynamic_cast<tLLRTF*>(Components(i))) p->NumeroPaginaImpresa = 0;
        fDarrerMes = fSalta(tLLS_Primer);
    }
    while (fDarrerMes && fNumPlanaActual < parNumPlana) fDarrerMes = PasPlana(nullptr);
    // Standing on the page before the one asked, with a page still to come.
    const bool ok = fNumPlanaActual == parNumPlana && fDarrerMes;
    if (!ok) EstatProcesImpressio = tLLepi_Finalitzat;
    return ok;
}

// Prints page parNumPlana and returns whether another follows. Calling with consecutive numbers is
// the cheap path, as VesAPlana then has nothing to repeat or skip.
bool tLLFusionRTF::ImprimirPlanaFusionRTF(int parNumPlana, QPainter* parCanvasPreview) {
    EstatProcesImpressio = tLLepi_Processant;
    // The first call loads the rows; later ones continue from the position that was reached.
    if (!fDades || !fDades->oberta) {
        fNumPlanaActual = OffsetNumPlanaDocument - 1;
        fDarrerMes = fSalta(tLLS_Primer);
    }
    if (!VesAPlana(parNumPlana - 1)) return false;
    bool r = false;
    switch (TipusDestiImpressio) {
    case tLLTDIImpressora: {
        if (Impressora == nullptr) return false;
        // The first page of the requested range, at least 1. With 3, pages 1 and 2 are produced
        // without a canvas, page 3 uses the sheet already open, and from page 4 on each one asks
        // for a new sheet.
        const int f = std::max(1, DonaSeguentPlanaDinsRang(0, Opcions));
        if (parNumPlana > f) Impressora->NovaFulla();
        r = PasPlana(parNumPlana < f ? nullptr : Impressora->Canvas());
        break;
    }
    case tLLTDIPreview:
    case tLLTDIPreview1SolaFulla: r = PasPlana(parCanvasPreview); break;
    case tLLTDIExportPDF:
    case tLLTDIExportFacturae32:
    case tLLTDIExportFacturae32sig: {
        if (ExportPDF == nullptr) return false;
        // Pages before the range are passed without opening a PDF page, which would otherwise come
        // out blank.
        if (parNumPlana < std::max(1, DonaSeguentPlanaDinsRang(0, Opcions))) {
            r = PasPlana(nullptr);
            break;
        }
        // The page keeps its own size and orientation: the next page's size is that of the page that comes.
        const tLLRTF* seguent = nullptr;
        for (int i = 0; i < ComponentCount() && seguent == nullptr; ++i) {
            auto* p = dynamic_cast<tLLRTF*>(Components(i));
            // The same test as the search in PasPlana, and it must stay so: the size chosen here
            // is for the page PasPlana is about to draw.
            if (p != nullptr && p->NumeroPaginaImpresa < p->PaginesMerge() && CondicioPagina(*p)) seguent = p;
        }
        tZ72PaginaRTF pag;
        if (seguent != nullptr && seguent->RTFAmbMergeFet) pag = seguent->RTFAmbMergeFet->Pagina;
        // Twips to centimetres: an A4 width of 11906 gives 21.0.
        QPainter* canvas = ExportPDF->IniciaPlana(pag.Amplada / 566.929, pag.Alcada / 566.929);
        r = PasPlana(canvas);
        ExportPDF->AcabaPlana();
        break;
    }
    default: r = PasPlana(nullptr); break;
    }
    // Kept for the next call: once it is false, VesAPlana does not advance past the last page.
    fDarrerMes = r;
    return r;
}
