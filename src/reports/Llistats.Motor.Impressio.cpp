// A document's run over its parts: starting it for a destination, handing each page to the part that owns
// it, knowing when all has printed, finishing (ending the job or the file, deleting an export with no
// page), the page range, cancelling, and the print-time question answers. The PDF writer lives here too.
#include "Llistats.Motor.Document.h"
#include "Llistats.Motor.Sortida.h"

#include "Z72.Core.DadesDeThread.h"
#include "Z72.Util.Exception.h"
#include "Z72.Util.FitxerSencer.h"
#include "Z72.Util.System.h"
#include "Z72.Util.Paths.h"
#include "Z72.Util.Text.h"

#include <optional>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryFile>
#include <QBuffer>
#include <QRandomGenerator>

// The code below holds qpdf's objects in std::shared_ptr only.
#define POINTERHOLDER_TRANSITION 4
#include <qpdf/Buffer.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFWriter.hh>

#include <xlsxwriter.h>

#include <algorithm>
#include <limits>
#include <map>

// Empty until some other code assigns a dialog to it. DemanaFitxerExportacio tests it first,
// because calling an empty std::function would throw a less helpful error.
tLLDemanaFitxerExportacio OnDemanaFitxerExportacio;

bool DemanaFitxerExportacio(std::unique_ptr<QIODevice>& parStream, QString& parNomFitxer, tLLTipusDestiImpressio& parDesti,
                            QString& parRang, const QList<tLLTipusDestiImpressio>& parPermesos, bool parFacturae) {
    // The results are cleared before the hook runs, so a refused dialog leaves no stream, name or
    // range from an earlier call. parDesti is not cleared: it goes in as the current choice and
    // may come back changed.
    parStream.reset();
    parNomFitxer.clear();
    parRang.clear();
    if (!OnDemanaFitxerExportacio) throw Exception(QStringLiteral("El diálogo de exportación no está disponible todavía"));
    return OnDemanaFitxerExportacio(parStream, parNomFitxer, parDesti, parRang, parPermesos, parFacturae);
}

// ---- PDF ----

namespace {
// Printing and copying allowed, changes not: the file gets a random owner password of its own.
QByteArray XifraNoRectificable(const QByteArray& pdf) {
    QPDF q;
    // qpdf reads from the caller's bytes without copying them, so pdf has to stay alive and
    // unchanged until the writer has finished. The name given here serves only for qpdf's error
    // messages.
    q.processMemoryFile("informe.pdf", pdf.constData(), size_t(pdf.size()));
    QPDFWriter w(q);
    w.setOutputMemory();
    // The length must be a multiple of 4, because the generator fills whole 32-bit words: 24 bytes
    // are 6 words. As hexadecimal they become 48 characters with no zero byte among them, so the
    // password passes whole as a C string.
    QByteArray clau(24, '\0');
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32*>(clau.data()), clau.size() / 4);
    const QByteArray propietari = clau.toHex();
    // After the two passwords come the permissions: accessibility and extraction are granted;
    // assembling, annotating, form filling and other changes are denied. Then full-quality
    // printing is allowed and the metadata is encrypted too.
    w.setR6EncryptionParameters("", propietari.constData(), true, true, false, false, false, false, qpdf_r3p_full, true);
    w.write();
    const std::shared_ptr<Buffer> b = w.getBufferSharedPointer();
    // The bytes are copied out because qpdf's buffer is freed when b goes at the end of the
    // function.
    return QByteArray(reinterpret_cast<const char*>(b->getBuffer()), qsizetype(b->getSize()));
}

// One painter stays active over the whole document. IniciaPlana begins it on the first page and
// asks for a new page afterwards; the run then ends with either Acaba, which completes the PDF, or
// Avorta, which only closes the painter.
class ExportPDFQt : public tLLExportPDF {
public:
    // Without encryption the PDF goes straight to the stream; with it, through memory first.
    ExportPDFQt(QIODevice* stream, const QString& titol, bool xifrat)
        : fDesti(stream), fXifrat(xifrat), fWriter(xifrat ? static_cast<QIODevice*>(&fMemoria) : stream) {
        // Qt's PDF writer compresses each page it ends through two working buffers of 10 MB, made
        // and freed for every page: kept in the heap, not given back to the system at each page.
        MantenMemoriaAlCimDelHeap();
        if (fXifrat) fMemoria.open(QIODevice::WriteOnly);
        // At this resolution one painter unit is 1/96 inch, so a page 21 cm wide measures about
        // 794 units. Changing it would rescale whatever is drawn in device units.
        fWriter.setResolution(96);
        fWriter.setTitle(titol);
        fWriter.setCreator(QCoreApplication::applicationName());
        fWriter.setPdfVersion(QPagedPaintDevice::PdfVersion_1_6);
    }
    // Width and height come in centimetres. The returned painter belongs to this object and is the
    // same one for every page, so the caller must neither end nor delete it.
    QPainter* IniciaPlana(double ample, double alt) override {
        // A page of the size of the page before keeps the writer's layout as it is.
        if (fPlanes == 0 || ample != fAmple || alt != fAlt) {
            // Centimetres become millimetres, 21 x 29.7 giving 210 x 297. The orientation is
            // always portrait because a wide page already arrives with its width larger than its
            // height, and ExactMatch stops Qt from rounding a near size to a standard one.
            const QPageLayout l(QPageSize(QSizeF(ample * 10, alt * 10), QPageSize::Millimeter, QString(), QPageSize::ExactMatch),
                                QPageLayout::Portrait, QMarginsF());
            // The layout has to be set before begin or newPage, since it takes effect on the page
            // that starts next.
            fWriter.setPageLayout(l);
            fAmple = ample;
            fAlt = alt;
        }
        // Beginning the painter opens the first page by itself; calling newPage there as well
        // would leave a blank sheet in front.
        if (!fPainter.isActive()) {
            if (!fPainter.begin(&fWriter)) throw Exception(QStringLiteral("No se puede empezar el documento PDF"));
        } else {
            fWriter.newPage();
        }
        ++fPlanes;
        return &fPainter;
    }
    // Nothing to do here: a page is closed by the newPage that follows it or by the end of the
    // painter.
    void AcabaPlana() override {}
    bool Acaba() override {
        // Ending the painter is what makes the writer put out the last page and the closing tables
        // of the PDF, so the memory copy is complete only after this. A document in which no page
        // was started returns false.
        if (!fPainter.isActive() || !fPainter.end()) return false;
        if (!fXifrat) return true;
        const QByteArray xifrat = XifraNoRectificable(fMemoria.data());
        // A short write counts as a failure, so a truncated file is not taken for a finished one.
        return fDesti != nullptr && fDesti->write(xifrat) == xifrat.size();
    }
    // Nothing is encrypted or copied here. Without encryption the pages already drawn may be in
    // the stream, and it is for the stream's owner to discard them, as FinalitzaImprimir does with
    // its own file.
    void Avorta() override {
        if (fPainter.isActive()) fPainter.end();
    }

private:
    QIODevice* fDesti;
    bool fXifrat;
    // Declared before fWriter, which may be built on top of it, and therefore destroyed after it.
    QBuffer fMemoria;
    QPdfWriter fWriter;
    // Declared after fWriter so that it is destroyed first, while the device it paints on still
    // exists.
    QPainter fPainter;
    int fPlanes = 0;
    double fAmple = 0, fAlt = 0;
};
}  // namespace

// The exporter keeps parStream as a plain pointer and does not own it, so the stream must outlive
// the exporter. FinalitzaImprimir destroys them in that order.
std::unique_ptr<tLLExportPDF> CreaExportPDF(QIODevice* parStream, const QString& parTitol, bool parNoRectificable) {
    return std::make_unique<ExportPDFQt>(parStream, parTitol, parNoRectificable);
}

// ---- Workbook ----

namespace {
// Cells are collected by row in the last sheet and passed on to libxlsxwriter once a row is two
// behind the one being written. Only the last sheet can be written to. Either Grava closes the
// workbook and keeps the file, or the destructor closes it and removes the file.
class LlibreXlsx : public tLLLlibreExportacio {
public:
    LlibreXlsx(const QString& fitxer, const QString& primera) : fFitxer(fitxer) {
        // Rows go to a temporary file as soon as a later row begins, so the memory used stays the same
        // whatever the number of rows. A report completes its titles row while its first data row is being
        // written, so the last two rows are held back here and handed over in order.
        lxw_workbook_options opcions{};
        // In this mode the library accepts rows only in ascending order: once a row has gone to
        // its temporary file no cell can be added to it. That is why writing passes through
        // Pendent and Buida.
        opcions.constant_memory = LXW_TRUE;
        // Its working files stay in the process's private folder.
        const QString carpeta = CarpetaTemporalProces();
        // Kept in a named variable because the options hold only a pointer to its characters,
        // which must be valid during the call that creates the workbook.
        const QByteArray temporals = QFile::encodeName(carpeta.isEmpty() ? QDir::tempPath() : carpeta);
        opcions.tmpdir = const_cast<char*>(temporals.constData());
        fLlibre = workbook_new_opt(QFile::encodeName(fitxer).constData(), &opcions);
        if (fLlibre == nullptr) throw Exception(QStringLiteral("No se puede crear el libro %1").arg(fitxer));
        fData = workbook_add_format(fLlibre);
        format_set_num_format(fData, "dd/mm/yyyy");
        AfegeixFulla(primera);
    }
    ~LlibreXlsx() override {
        // A pointer still set here means Grava has not run. Closing is what frees the library's
        // memory, but it also writes the file, so the removal has to come afterwards.
        if (fLlibre != nullptr) {
            // Never written: nothing is left behind.
            workbook_close(fLlibre);
            QFile::remove(fFitxer);
        }
    }
    int NumFulles() const override { return int(fFulles.size()); }
    void AfegeixFulla(const QString& nom) override {
        // The held rows must go out while their sheet is still the last one. After the push below,
        // Fulla() returns the new sheet and the old rows would never be reached.
        if (!fFulles.empty()) Buida(kTotes);
        // 31 characters is the longest sheet name Excel accepts. If nothing is left after
        // cleaning, the null name lets the library choose its own default.
        const QString net = NetejaNomFullaCalcul(nom).left(31);
        lxw_worksheet* f = workbook_add_worksheet(fLlibre, net.isEmpty() ? nullptr : net.toUtf8().constData());
        if (f == nullptr) f = workbook_add_worksheet(fLlibre, nullptr);  // a name used twice
        fFulles.push_back({f, {}, {}, {}});
    }
    void EscriuText(int fila, int col, const QString& text) override {
        Pendent(fila, {col, true, text.toUtf8(), 0, nullptr});
        Mida(col, int(text.size()));
    }
    void EscriuNumero(int fila, int col, double valor) override {
        Pendent(fila, {col, false, {}, valor, FormatCol(col)});
        Mida(col, int(NumeroCurt(valor).size()));
    }
    void EscriuData(int fila, int col, double dia) override {
        Pendent(fila, {col, false, {}, dia, fData});
        // 10 is the length of a date shown as dd/mm/yyyy, whatever the number behind it.
        Mida(col, 10);
    }
    // Only the date format reaches the workbook. Any other format is just remembered, for
    // FormatDeColumna to return.
    void FormatColumna(int col, const QString& format) override {
        Fulla().formats[col] = format;
        if (format == QLatin1String("dd/mm/yyyy")) worksheet_set_column(Fulla().full, lxw_col_t(col), lxw_col_t(col), LXW_DEF_COL_WIDTH, fData);
    }
    QString FormatDeColumna(int col) const override {
        const auto& f = fFulles.back().formats;
        const auto i = f.find(col);
        return i == f.end() ? QString() : i->second;
    }
    // The width is the longest text plus one, but not below the library's default of 8.43. A
    // longest text of 12 characters gives 13; one of 3 gives 8.43, remembered as 8.
    void AmpladaAutomatica(int columnes) override {
        for (int c = 0; c < columnes; ++c) {
            const double ample = std::max(LXW_DEF_COL_WIDTH, double(Fulla().amples[c]) + 1);
            Fulla().amples[c] = int(ample);
            // Setting a column replaces its format as well as its width, so the date format has to
            // be passed again or the column would lose it.
            worksheet_set_column(Fulla().full, lxw_col_t(c), lxw_col_t(c), ample, FormatCol(c));
        }
    }
    void MultiplicaAmplada(int col, int num, int den) override {
        // Multiplying before dividing keeps the fraction in whole numbers: a width of 13 by 3/2 is
        // 39 / 2 = 19, while 3 / 2 on its own would be 1. den must not be zero. The result is
        // stored, so a second call multiplies the new width.
        const int ample = std::max(int(LXW_DEF_COL_WIDTH), Fulla().amples[col]) * num / den;
        Fulla().amples[col] = ample;
        worksheet_set_column(Fulla().full, lxw_col_t(col), lxw_col_t(col), ample, FormatCol(col));
    }
    bool Grava() override {
        // The last two rows are still held at this point; without this they would be missing from
        // the file.
        Buida(kTotes);
        const lxw_error e = workbook_close(fLlibre);
        // The library frees the workbook when closing it, even if closing fails. Clearing the
        // pointer stops the destructor from closing it twice and from removing the finished file.
        // No more cells may be written after this.
        fLlibre = nullptr;
        return e == LXW_NO_ERROR;
    }

private:
    // One held cell. utf8 is used when text is true; otherwise valor holds the number, or the day
    // in the case of a date, which differs only in its format.
    struct Cel {
        int col;
        bool text;
        QByteArray utf8;
        double valor;
        lxw_format* format;
    };
    struct Full {
        lxw_worksheet* full;
        std::map<int, QString> formats;
        // Widest content so far in characters, by column. A column without cells reads as 0 and
        // takes the default width.
        std::map<int, int> amples;
        std::map<int, std::vector<Cel>> pendents;  // rows not handed over yet, by row
    };
    void Pendent(int fila, Cel c) {
        Fulla().pendents[fila].push_back(std::move(c));
        // Writing in row 5 hands over rows up to 3 and holds 4 and 5, so row 4 can still receive
        // cells. A caller may go back one row, not two.
        Buida(fila - 1);
    }
    // Greater than any real row, so passing it to Buida empties everything held.
    static constexpr int kTotes = std::numeric_limits<int>::max();
    // Hands over the held rows before the given one, in order of row and column.
    void Buida(int finsA) {
        auto& p = Fulla().pendents;
        while (!p.empty() && p.begin()->first < finsA) {
            auto& [fila, cels] = *p.begin();
            // The sort is stable so that, when a cell was written twice, the later value is also
            // handed over later.
            std::stable_sort(cels.begin(), cels.end(), [](const Cel& a, const Cel& b) { return a.col < b.col; });
            for (const Cel& c : cels) {
                if (c.text)
                    worksheet_write_string(Fulla().full, lxw_row_t(fila), lxw_col_t(c.col), c.utf8.constData(), nullptr);
                else
                    worksheet_write_number(Fulla().full, lxw_row_t(fila), lxw_col_t(c.col), c.valor, c.format);
            }
            // Erased only after the loop, because fila and cels refer to this very entry of the
            // map.
            p.erase(p.begin());
        }
    }
    // The constructor adds the first sheet, so there is always one. The reference must not be kept
    // across AfegeixFulla, which can move the vector's elements.
    Full& Fulla() { return fFulles.back(); }
    lxw_format* FormatCol(int col) { return FormatDeColumna(col) == QLatin1String("dd/mm/yyyy") ? fData : nullptr; }
    void Mida(int col, int n) { Fulla().amples[col] = std::max(Fulla().amples[col], n); }
    QString fFitxer;
    lxw_workbook* fLlibre = nullptr;
    lxw_format* fData = nullptr;
    std::vector<Full> fFulles;
};
}  // namespace

std::unique_ptr<tLLLlibreExportacio> CreaLlibreExportacio(const QString& parFitxer, const QString& parNomPrimeraFulla) {
    return std::make_unique<LlibreXlsx>(parFitxer, parNomPrimeraFulla);
}

// ---- Page range ----

int DonaSeguentPlanaDinsRang(int parNumPlanes, const tZ72Opcions& parOpcions) {
    // Gives the page after parNumPlanes, moved into the requested range, or -1 once the range is
    // behind. With "3-5", 0 pages done gives 3, 3 gives 4 and 5 gives -1.
    int seguent = parNumPlanes + 1;
    if (!parOpcions.ExisteixOpcio(QStringLiteral("{ImprimirRangoPaginas}"))) return seguent;
    const QString v = parOpcions.fBuscaValorOpcio(QStringLiteral("{ImprimirRangoPaginas}")).toString();
    const int guio = int(v.indexOf(u'-'));
    // Reads a whole number leniently: leading spaces, an optional sign, then digits up to the
    // first other character. Text without digits gives 0. Reading stops at nine digits, so the
    // result always fits an int.
    auto enter = [](const QString& t) {
        int i = 0;
        while (i < t.size() && t.at(i) == u' ') ++i;
        bool negatiu = false;
        if (i < t.size() && (t.at(i) == u'-' || t.at(i) == u'+')) negatiu = t.at(i++) == u'-';
        qint64 n = 0;
        while (i < t.size() && t.at(i).isDigit() && n < 100000000) n = n * 10 + t.at(i++).digitValue();
        return int(negatiu ? -n : n);
    };
    const int de = enter(guio < 0 ? v : v.left(guio));
    const int a = guio < 0 ? 0 : enter(v.mid(guio + 1, 100));
    // A range counts only with both ends present and in order. "4" has no second number, "-5" has
    // no first and "5-3" is reversed, so each of them prints every page.
    if (de != 0 && a != 0 && a >= de) {
        if (seguent < de) seguent = de;
        if (seguent > a) seguent = -1;
    }
    return seguent;
}

namespace {
// Other kinds of component may sit among the document's components, and Estat returns null
// pointers for them, so this test has to come before any use of the state.
bool EsPart(const tLLComponent* c) {
    return dynamic_cast<const tLLInforme*>(c) != nullptr || dynamic_cast<const tLLFusionRTF*>(c) != nullptr ||
           dynamic_cast<const tLLPDF*>(c) != nullptr;
}
// The run state of a part of any kind: its state, its first page and the page it last produced.
struct EstatPart {
    // These point into the part's own fields: writing through them changes the part, and they are
    // valid only while it lives.
    tLLEstatProcesImpressio* Estat = nullptr;
    qint32* Offset = nullptr;
    qint32* PlanaActual = nullptr;
};
EstatPart Estat(tLLComponent* c) {
    if (auto* i = dynamic_cast<tLLInforme*>(c)) return {&i->EstatProcesImpressio, &i->OffsetNumPlanaDocument, &i->fNumPlanaActual};
    if (auto* f = dynamic_cast<tLLFusionRTF*>(c)) return {&f->EstatProcesImpressio, &f->OffsetNumPlanaDocument, &f->fNumPlanaActual};
    if (auto* p = dynamic_cast<tLLPDF*>(c)) return {&p->EstatProcesImpressio, &p->OffsetNumPlanaDocument, &p->fNumPlanaActual};
    return {};
}
// Lets const methods look at a part's state. The pointers it returns are writable, but const
// callers must only read through them.
const EstatPart Estat(const tLLComponent* c) { return Estat(const_cast<tLLComponent*>(c)); }
void FinalitzaPart(tLLComponent* c) {
    if (auto* i = dynamic_cast<tLLInforme*>(c)) i->FinalitzaImprimirInforme();
    else if (auto* f = dynamic_cast<tLLFusionRTF*>(c)) f->FinalitzaImprimirFusionRTF();
    else if (auto* p = dynamic_cast<tLLPDF*>(c)) p->FinalitzaImprimirPDF();
}
}  // namespace

// ---- The document's run ----

bool tLLDocument::InicialitzaComu(dal::Connection* parConnexioSQL, const tZ72Opcions& parOpcions, tLLTipusDestiImpressio parDesti) {
    ConnexioSQL = parConnexioSQL;
    Opcions = parOpcions;
    TipusDestiImpressio = parDesti;
    fCancelat = false;
    for (int i = 0; i < ComponentCount(); ++i)
        if (auto* inf = dynamic_cast<tLLInforme*>(Components(i))) inf->fUsuariHaCancelatImpressio = false;
    fNumPlanaDocument = 0;
    Impressora = nullptr;
    ExportPDFDocument.reset();
    ExportXLSDocument.reset();
    // With every part pending, ImprimirPlana starts each one when its turn comes, not here.
    for (int i = 0; i < ComponentCount(); ++i)
        if (EsPart(Components(i))) *Estat(Components(i)).Estat = tLLepi_Pendent;
    if (ThreadZ72Ptr != nullptr) {
        DecimalsPreuUnitariPADURE = ThreadZ72Ptr->ValorINI(QStringLiteral("I_DEC_PREC"));
        DecimalsQuantitatPADURE = ThreadZ72Ptr->ValorINI(QStringLiteral("I_DEC_CANT"));
    }
    // The callback runs last, when connection, options and destination are already in place for it
    // to use. Returning false stops the run; having no callback lets it go on.
    return !Previ || Previ(*this);
}

bool tLLDocument::InicialitzaImprimir(dal::Connection* parConnexioSQL, const tZ72Opcions& parOpcions,
                                      tLLTipusDestiImpressio parDesti, tLLImpressora* parImpressora) {
    if (parDesti != tLLTDIImpressora && parDesti != tLLTDIPreview && parDesti != tLLTDIPreview1SolaFulla)
        throw Exception(QStringLiteral("LL:InicialitzaImprimir con destino incorrecto"));
    if (!InicialitzaComu(parConnexioSQL, parOpcions, parDesti)) return false;
    Impressora = parImpressora;
    // A preview can do without a printer, a print run cannot.
    if (Impressora == nullptr) {
        if (parDesti == tLLTDIImpressora) return false;
    } else {
        // The first report or mail merge decides the paper of the whole job, and the search ends
        // there. A PDF part is passed over.
        for (int i = 0; i < ComponentCount(); ++i) {
            if (auto* inf = dynamic_cast<tLLInforme*>(Components(i))) {
                const tLLPapel& p = inf->Papel;
                if (p.OrientacionInforme != tLLTO_NoForzado) Impressora->SetApaisada(p.OrientacionInforme == tLLTO_Apaisado);
                const bool apaisat = p.OrientacionInforme == tLLTO_Apaisado;
                // A custom size goes from centimetres to tenths of a millimetre, 21 becoming 2100.
                // If choosing the paper throws, the run continues with the paper the printer
                // already has.
                try {
                    if (p.Tipo == tLLTP_DINA4) Impressora->SelectPaperFormat(9);
                    else if (p.Tipo == tLLTP_DINA5) Impressora->SelectPaperFormat(11);
                    else if (p.Tipo == tLLTP_DefUsuario)
                        Impressora->BuscaPaperFormat(256, p.AltoDefUsuarioCm * 100, p.AnchoDefUsuarioCm * 100, apaisat);
                } catch (...) {
                }
                break;
            }
            if (dynamic_cast<tLLFusionRTF*>(Components(i)) != nullptr) break;  // its pages set their own paper
        }
    }
    if (parDesti != tLLTDIImpressora) return true;
    Impressora->SetTitol(QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName() + QStringLiteral(" - ") +
                         Opcions.fBuscaValorOpcio(QStringLiteral("DescripcionDocumento")).toString());
    // Copias counts the copies beyond the first and multiplies what the printer already has: 2 on
    // the printer and Copias at 1 make 4.
    if (Copias > 0) Impressora->SetCopies(Impressora->Copies() * (Copias + 1));
    // A job already open on this printer is not joined: the run is refused instead.
    if (Impressora->Printing()) return false;
    Impressora->BeginDoc();
    return Impressora->Printing();
}

bool tLLDocument::InicialitzaImprimir(dal::Connection* parConnexioSQL, const tZ72Opcions& parOpcions,
                                      tLLTipusDestiImpressio parDesti, QIODevice* parStream) {
    // Relies on the order of the enumeration: every destination from the PDF one onwards is an
    // export.
    if (parDesti < tLLTDIExportPDF) throw Exception(QStringLiteral("LL:InicialitzaImprimir con destino incorrecto"));
    ExportNumLineaExportada = 0;
    NomFitxerExportat.clear();
    // A run that was started but never finished may have left its own stream here. One supplied by
    // a caller is not deleted.
    if (fCalAlliverarExportStream) delete ExportStream;
    fCalAlliverarExportStream = false;
    ExportStream = parStream;
    // A copy, so that a page range chosen in the dialog applies to this run without altering the
    // caller's options.
    tZ72Opcions opcions = parOpcions;
    ErrorExportacio.clear();
    if (ExportStream == nullptr) {
        // The file is written whole or not at all: the earlier file of that name stays until the new one is
        // complete.
        std::unique_ptr<QIODevice> fitxer;
        if (opcions.ExisteixOpcio(QStringLiteral("{NombreFicheroExportacion}"))) {
            NomFitxerExportat = opcions.fBuscaValorOpcio(QStringLiteral("{NombreFicheroExportacion}")).toString();
            auto f = std::make_unique<tZ72FitxerSencer>(NomFitxerExportat);
            if (!f->Obre()) {
                // The name is saved for the message, because the member is emptied to show that no
                // file was exported.
                const QString nom = NomFitxerExportat;
                NomFitxerExportat.clear();
                throw Exception(QStringLiteral("No se puede crear el fichero de exportación %1: %2").arg(nom, f->errorString()));
            }
            fitxer = std::move(f);
        } else {
            QString rang;
            const QList<tLLTipusDestiImpressio> permesos{tLLTDIExportPDF, tLLTDIExportXLS97, tLLTDIExportXLS97Titols, tLLTDIExportXLS,
                                                         tLLTDIExportXLSTitols, tLLTDIExportCSV, tLLTDIExportTXT};
            if (!DemanaFitxerExportacio(fitxer, NomFitxerExportat, parDesti, rang, permesos, false)) return false;
            if (!rang.isEmpty()) opcions.fPosaValorOpcio(QStringLiteral("{ImprimirRangoPaginas}"), rang);
        }
        // Ownership passes to the plain pointer, and the flag records that FinalitzaImprimir, or
        // the next start, has to delete it.
        ExportStream = fitxer.release();
        fCalAlliverarExportStream = ExportStream != nullptr;
    }
    if (!InicialitzaComu(parConnexioSQL, opcions, parDesti)) return false;
    if (parDesti == tLLTDIExportPDF) {
        if (ExportStream == nullptr) return false;
        try {
            // A PDF that cannot be changed, when asked and the installation's flag file says so.
            const bool noRectificable = Opcions.ExisteixOpcio(QStringLiteral("{PDFNoRectificable}")) &&
                                        QFile::exists(LocalPath(QStringLiteral("C:\\TOVRANE\\Z72_NO_RECTIFICAR_PDF.TXT")));
            // The PDF always carries a title: the document's description, the list's title or the file's name.
            QString titol = Opcions.fBuscaValorOpcio(QStringLiteral("DescripcionDocumento")).toString().trimmed();
            if (titol.isEmpty()) titol = Opcions.fBuscaValorOpcio(QStringLiteral("{LTGprog_titulo}")).toString().trimmed();
            if (titol.isEmpty()) titol = QFileInfo(NomFitxerExportat).completeBaseName();
            if (titol.isEmpty()) titol = QCoreApplication::applicationName();
            ExportPDFDocument = CreaExportPDF(ExportStream, titol, noRectificable);
        } catch (...) {
            ExportPDFDocument.reset();
            return false;
        }
    } else if (parDesti >= tLLTDIExportXLS97 && parDesti <= tLLTDIExportXLSTitols) {
        // The workbook writes a file of its own in the process's private folder, copied into the stream when
        // complete.
        const QString carpeta = CarpetaTemporalProces();
        if (carpeta.isEmpty()) throw Exception(QStringLiteral("No se puede crear la carpeta temporal del libro"));
        QTemporaryFile t(carpeta + QStringLiteral("/llibre-XXXXXX.xlsx"));
        // The temporary file serves to reserve a unique name. Without this line it would be
        // deleted when t goes out of scope; instead FinalitzaImprimir removes it after copying it.
        t.setAutoRemove(false);
        if (!t.open()) throw Exception(QStringLiteral("No se puede crear el fichero temporal del libro: %1").arg(t.errorString()));
        const QString fitxer = t.fileName();
        // Closed before the workbook library opens the same file by name.
        t.close();
        fFitxerLlibreTemporal = fitxer;
        const QString fulla = Opcions.fBuscaValorOpcio(QStringLiteral("DescripcionDocumento")).toString();
        ExportXLSDocument = parDesti == tLLTDIExportXLS97 || parDesti == tLLTDIExportXLS97Titols ? CreaLlibreExportacioXls(fitxer, fulla)
                                                                                                  : CreaLlibreExportacio(fitxer, fulla);
    }
    return true;
}

int tLLDocument::DonaSeguentPlanaaImprimir() const { return DonaSeguentPlanaDinsRang(fNumPlanaDocument, Opcions); }

bool tLLDocument::IniciaPart(tLLInforme& inf) {
    if (inf.ThreadZ72Ptr == nullptr) inf.ThreadZ72Ptr = ThreadZ72Ptr;
    inf.Previ = Previ;
    // Carries over a cancellation that arrived before this part began;
    // SetUsuariHaCancelatImpressio sets only the reports present at that moment.
    inf.fUsuariHaCancelatImpressio = fCancelat.load();
    // The outputs are lent, not given: the document keeps ownership, and OblidaSortides clears
    // these pointers once they are gone.
    return inf.InicialitzaImprimirInforme(ConnexioSQL, Opcions, TipusDestiImpressio, Impressora, ExportPDFDocument.get(),
                                          ExportXLSDocument.get(), ExportStream);
}


bool tLLDocument::IniciaPart(tLLComponent& c) {
    if (auto* inf = dynamic_cast<tLLInforme*>(&c)) return IniciaPart(*inf);
    if (auto* f = dynamic_cast<tLLFusionRTF*>(&c)) {
        if (f->ThreadZ72Ptr == nullptr) f->ThreadZ72Ptr = ThreadZ72Ptr;
        f->Previ = Previ;
        return f->InicialitzaImprimirFusionRTF(ConnexioSQL, Opcions, ExportStream, ExportPDFDocument.get(), Impressora, TipusDestiImpressio);
    }
    if (auto* p = dynamic_cast<tLLPDF*>(&c)) {
        p->Previ = Previ;
        return p->InicialitzaImprimirPDF(ConnexioSQL, Opcions, ExportStream, ExportPDFDocument.get(), Impressora, TipusDestiImpressio);
    }
    return false;
}

// Takes a part back to its beginning. For a part that starts at page 4 the document's counter
// returns to 3, so the next page asked of the part is 4.
void tLLDocument::ReiniciaPart(int parPosicio) {
    tLLComponent* c = Components(parPosicio);
    const EstatPart e = Estat(c);
    // Read before finishing and starting the part, since either may change its offset. The two
    // assignments after IniciaPart put the numbering back.
    fNumPlanaDocument = *e.Offset - 1;
    FinalitzaPart(c);
    IniciaPart(*c);
    *e.Offset = fNumPlanaDocument + 1;
    *e.PlanaActual = fNumPlanaDocument;
    if (auto* f = dynamic_cast<tLLFusionRTF*>(c)) f->EstatProcesImpressio = tLLepi_Processant;
    if (auto* p = dynamic_cast<tLLPDF*>(c)) p->EstatProcesImpressio = tLLepi_Processant;
}

int tLLDocument::DonaPrimeraPlanaSeguentPart(int parPosicio) const {
    const tLLComponent* c = Components(parPosicio);
    if (!EsPart(c)) throw Exception(QStringLiteral("tLLDocument.ImprimirPlana ERR1"));
    if (*Estat(c).Estat != tLLepi_Finalitzat) throw Exception(QStringLiteral("tLLDocument.ImprimirPlana ERR2I"));
    for (int i = parPosicio + 1; i < ComponentCount(); ++i) {
        const tLLComponent* s = Components(i);
        if (!EsPart(s)) continue;
        const EstatPart e = Estat(s);
        // Only the next part matters. If it has started, its first page is known; if it is still
        // pending, it would begin right after the last page printed.
        if (*e.Estat != tLLepi_Pendent) return *e.Offset;
        return fNumPlanaDocument + 1;
    }
    return fNumPlanaDocument + 1;
}

// Finds the part whose turn it is, starting or restarting it as needed, and asks it for one page.
// After a restart that page is the part's first one, so reaching a later page takes further calls.
bool tLLDocument::ImprimirPlana(int parNumPlana, QPainter* parCanvasPreview, QPainter* parCanvasPautatPreview) {
    if (cLlistaCamps) cLlistaCamps->Buida();
    tLLComponent* part = nullptr;
    for (int i = 0; i < ComponentCount() && part == nullptr; ++i) {
        tLLComponent* c = Components(i);
        if (!EsPart(c)) continue;
        const EstatPart e = Estat(c);
        switch (*e.Estat) {
        case tLLepi_Pendent:
            *e.Offset = fNumPlanaDocument + 1;
            *e.PlanaActual = fNumPlanaDocument;
            // A part that declines to start is marked as finished and the loop tries the next one
            // in the same call.
            if (IniciaPart(*c)) part = c;
            else *e.Estat = tLLepi_Finalitzat;
            break;
        case tLLepi_Processant:
            // Parts only move forward. Asking for a page already produced, or an earlier one,
            // means starting the part again.
            if (*e.PlanaActual >= parNumPlana) ReiniciaPart(i);
            part = c;
            break;
        case tLLepi_Finalitzat:
            // If this part had pages 1 to 3 and the next starts at 4, asking for page 3 restarts
            // this one, while asking for page 4 leaves it finished and moves on.
            if (parNumPlana < DonaPrimeraPlanaSeguentPart(i)) {
                ReiniciaPart(i);
                // Every later part starts over when its turn comes.
                for (int j = i + 1; j < ComponentCount(); ++j) {
                    tLLComponent* seg = Components(j);
                    if (!EsPart(seg)) continue;
                    FinalitzaPart(seg);
                    const EstatPart es = Estat(seg);
                    *es.Estat = tLLepi_Pendent;
                    *es.Offset = dynamic_cast<tLLInforme*>(seg) != nullptr ? 0 : 1;
                }
                part = c;
            }
            break;
        }
    }
    if (part == nullptr) return false;
    // Counted before printing because the part receives the new number; it is given back below if
    // no page comes out.
    ++fNumPlanaDocument;
    bool r = false;
    if (auto* inf = dynamic_cast<tLLInforme*>(part)) r = inf->ImprimirPlanaInforme(fNumPlanaDocument, parCanvasPreview, parCanvasPautatPreview);
    else if (auto* f = dynamic_cast<tLLFusionRTF*>(part)) r = f->ImprimirPlanaFusionRTF(fNumPlanaDocument, parCanvasPreview);
    else if (auto* p = dynamic_cast<tLLPDF*>(part)) r = p->ImprimirPlanaPDF(fNumPlanaDocument, parCanvasPreview);
    // False means that this part has no more pages, not that the document is done: the next part
    // is tried on the following call. If a part starting at 4 ended at 6, a failed page 7 sets the
    // counter back to 6.
    if (!r) {
        const EstatPart e = Estat(part);
        *e.Estat = tLLepi_Finalitzat;
        // A part that printed nothing gives back the pages it did not print.
        fNumPlanaDocument = std::max(*e.PlanaActual, *e.Offset - 1);
    }
    return r;
}

// Tells the end of the document from the end of one part, which ImprimirPlana reports alike. A
// document without parts counts as printed.
bool tLLDocument::EstaTotImpres() {
    for (int i = 0; i < ComponentCount(); ++i) {
        const tLLComponent* c = Components(i);
        if (const auto* inf = dynamic_cast<const tLLInforme*>(c)) {
            if (inf->EstatProcesImpressio != tLLepi_Finalitzat) return false;
        } else if (EsPart(c)) {
            if (*Estat(c).Estat != tLLepi_Finalitzat) return false;
        }
    }
    return true;
}

void tLLDocument::OblidaSortides() {
    for (int i = 0; i < NumInformes(); ++i) {
        tLLInforme* inf = Informe(i);
        inf->ExportPDF = nullptr;
        inf->ExportXLS = nullptr;
        inf->ExportStream = nullptr;
        inf->Impressora = nullptr;
    }
}

// The order matters: parts finish first while their outputs exist, then the printer job, the PDF
// or workbook, and last the stream they write into.
void tLLDocument::FinalitzaImprimir() {
    // Taken before the parts are finished. A run without pages aborts the print job and leaves no
    // export file.
    const bool planes = fNumPlanaDocument > 0;
    for (int i = 0; i < ComponentCount(); ++i)
        if (EsPart(Components(i)) && *Estat(Components(i)).Estat != tLLepi_Finalitzat) FinalitzaPart(Components(i));
    if (Impressora != nullptr && Impressora->Printing()) {
        if (planes) Impressora->EndDoc();
        else Impressora->Abort();
    }
    bool exportFallida = false;
    if (ExportPDFDocument) {
        try {
            if (planes && !fCancelat) exportFallida = !ExportPDFDocument->Acaba();
            else ExportPDFDocument->Avorta();
        } catch (...) {
            exportFallida = true;
        }
        if (exportFallida) ErrorExportacio = QStringLiteral("no se puede completar el documento PDF");
        // Destroyed while ExportStream still exists, as the writer may be attached to it.
        ExportPDFDocument.reset();
    }
    if (ExportXLSDocument) {
        bool gravat = false;
        try {
            gravat = planes && !fCancelat && ExportXLSDocument->Grava();
        } catch (...) {
        }
        // If Grava was not called, this destroys a workbook still open, which removes its
        // temporary file. It also has to come before that file is read or deleted below.
        ExportXLSDocument.reset();
        if (!fFitxerLlibreTemporal.isEmpty()) {
            QFile t(fFitxerLlibreTemporal);
            if (gravat && ExportStream != nullptr) {
                if (!t.open(QIODevice::ReadOnly)) {
                    ErrorExportacio = t.errorString();
                } else {
                    // Copied in pieces of 1 MiB, so a large workbook is not loaded whole into
                    // memory.
                    while (!t.atEnd()) {
                        const QByteArray tros = t.read(1 << 20);
                        if (tros.isEmpty() || ExportStream->write(tros) != tros.size()) {
                            ErrorExportacio = ExportStream->errorString();
                            break;
                        }
                    }
                }
            } else if (planes && !fCancelat) {
                ErrorExportacio = QStringLiteral("no se puede escribir el libro");
            }
            // Closed before removal, because Windows does not delete a file that is still open.
            t.close();
            QFile::remove(fFitxerLlibreTemporal);
            fFitxerLlibreTemporal.clear();
        }
    }
    if (fCalAlliverarExportStream) {
        // Our own file: under its name only when every page is in it.
        if (auto* f = dynamic_cast<tZ72FitxerSencer*>(ExportStream)) {
            if (planes && !fCancelat && !exportFallida && ErrorExportacio.isEmpty()) {
                if (!f->Acaba()) ErrorExportacio = f->errorString();
            } else {
                // Leaves any earlier file of that name as it was.
                f->Descarta();
            }
        }
        delete ExportStream;
        fCalAlliverarExportStream = false;
    }
    ExportStream = nullptr;
    // With a stream supplied by the caller there is no file name, so the short message stays as it
    // is.
    if (!ErrorExportacio.isEmpty() && !NomFitxerExportat.isEmpty())
        ErrorExportacio = QStringLiteral("No se puede escribir el fichero de exportación %1: %2").arg(NomFitxerExportat, ErrorExportacio);
    OblidaSortides();
    if (planes && !fCancelat && ErrorExportacio.isEmpty() && TipusDestiImpressio >= tLLTDIExportPDF && TipusDestiImpressio <= tLLTDIExportTXT && !NomFitxerExportat.isEmpty() &&
        Opcions.fBuscaValorOpcio(QStringLiteral("{MostrarFicheroDespuesExportar}")).toString() == QLatin1String("S"))
        ObreDocument(NomFitxerExportat);
    // Emptied last, since the error message and the opening of the file both need it.
    // ErrorExportacio is kept, so the caller can read the outcome.
    NomFitxerExportat.clear();
}

void tLLDocument::SetUsuariHaCancelatImpressio(bool parCancelat) {
    // The document and each report hold their own flag, so both are set. Passing false withdraws
    // the cancellation.
    fCancelat = parCancelat;
    for (int i = 0; i < ComponentCount(); ++i)
        if (auto* inf = dynamic_cast<tLLInforme*>(Components(i))) inf->fUsuariHaCancelatImpressio = parCancelat;
}

// ---- Question answers ----

namespace {
// Writer and readers share these two keys; a change in only one of them would lose the answers
// without any error.
const QString kIndividuals = QStringLiteral("LlistaEditPreguntesINDIVIDUALS");
const QString kGlobals = QStringLiteral("LlistaEditPreguntesGLOBALS");
// The answers travel in the options as values (a list of four-field lists), never as the address of
// a caller's list: an option list outlives the frame that filled it.
QVariant ValorLlista(const QList<PreguntesList>& parLlista) {
    // Each answer becomes four values in a fixed order: part position, page position, formula and
    // answer. Llista reads them back by position, so both must change together.
    QVariantList r;
    r.reserve(parLlista.size());
    for (const PreguntesList& e : parLlista)
        r.append(QVariant(QVariantList{e.NumInforme_o_FusioRTF, e.NumRTFDinsFusioRTF, e.PREGF_IdFormula, e.Valor}));
    return r;
}
std::optional<QList<PreguntesList>> Llista(const tZ72Opcions& o, const QString& clau) {
    if (!o.ExisteixOpcio(clau)) return std::nullopt;
    const QVariant v = o.fBuscaValorOpcio(clau);
    // A missing key or a value of another type gives nothing, which is different from an empty
    // list: that one says there were no answers.
    if (v.metaType().id() != QMetaType::QVariantList) return std::nullopt;
    QList<PreguntesList> r;
    for (const QVariant& f : v.toList()) {
        const QVariantList c = f.toList();
        // An entry without exactly four fields is skipped and the rest are still read.
        if (c.size() != 4) continue;
        r.append({c.at(0).toInt(), c.at(1).toInt(), c.at(2).toString(), c.at(3).toString()});
    }
    return r;
}
}  // namespace

void tLLDocument::AfegeixPreguntes_a_Opcions(tZ72Opcions& parOpcions, QList<PreguntesList>& parIndividuals,
                                             QList<PreguntesList>& parGlobals) {
    parIndividuals.clear();
    parGlobals.clear();
    for (int i = 0; i < ComponentCount(); ++i)
        if (const auto* inf = dynamic_cast<const tLLInforme*>(Components(i)))
            for (const PreguntesList& e : inf->LlistaEditPreguntesINDIVIDUALS) {
                PreguntesList n = e;
                // The position is the index among all components, not among reports. For a merge
                // at component 2, an answer of its component 1 travels as (2, 1), so the document
                // that reads them must have its components in the same order.
                n.NumInforme_o_FusioRTF = i;
                n.NumRTFDinsFusioRTF = 0;
                parIndividuals.append(n);
            }
        else if (const auto* fusio = dynamic_cast<const tLLFusionRTF*>(Components(i)))
            for (int r = 0; r < fusio->ComponentCount(); ++r)
                if (const auto* pag = dynamic_cast<const tLLRTF*>(fusio->Components(r))) {
                    for (PreguntesList n : pag->LlistaEditPreguntesINDIVIDUALS) {
                        n.NumInforme_o_FusioRTF = i;
                        n.NumRTFDinsFusioRTF = r;
                        parIndividuals.append(n);
                    }
                    for (PreguntesList n : pag->LlistaEditPreguntesGLOBALS) {
                        n.NumInforme_o_FusioRTF = i;
                        n.NumRTFDinsFusioRTF = r;
                        parGlobals.append(n);
                    }
                }
    // Written even when empty, so that reading them back clears old answers instead of leaving
    // them.
    parOpcions.fPosaValorOpcio(kIndividuals, ValorLlista(parIndividuals));
    parOpcions.fPosaValorOpcio(kGlobals, ValorLlista(parGlobals));
}

void tLLDocument::ObtePreguntes_de_Opcions(const tZ72Opcions& parOpcions) {
    const std::optional<QList<PreguntesList>> individuals = Llista(parOpcions, kIndividuals);
    // Without the individual answers nothing is touched. If only the global ones are missing, they
    // count as empty and the pages' global lists are cleared.
    if (!individuals) return;
    const QList<PreguntesList> globals = Llista(parOpcions, kGlobals).value_or(QList<PreguntesList>());
    for (int i = 0; i < ComponentCount(); ++i)
        if (auto* fusio = dynamic_cast<tLLFusionRTF*>(Components(i)))
            for (int r = 0; r < fusio->ComponentCount(); ++r)
                if (auto* pag = dynamic_cast<tLLRTF*>(fusio->Components(r))) {
                    // The answers are replaced, not added to. Both positions go back to 0 because
                    // they matter only while travelling in the options.
                    pag->LlistaEditPreguntesINDIVIDUALS.clear();
                    pag->LlistaEditPreguntesGLOBALS.clear();
                    for (const PreguntesList& e : *individuals)
                        if (e.NumInforme_o_FusioRTF == i && e.NumRTFDinsFusioRTF == r) pag->LlistaEditPreguntesINDIVIDUALS.append({0, 0, e.PREGF_IdFormula, e.Valor});
                    for (const PreguntesList& e : globals)
                        if (e.NumInforme_o_FusioRTF == i && e.NumRTFDinsFusioRTF == r) pag->LlistaEditPreguntesGLOBALS.append({0, 0, e.PREGF_IdFormula, e.Valor});
                }
    for (int i = 0; i < ComponentCount(); ++i)
        if (auto* inf = dynamic_cast<tLLInforme*>(Components(i))) {
            inf->LlistaEditPreguntesINDIVIDUALS.clear();
            // For a report the component position alone decides; the page position, written as 0,
            // is not compared.
            for (const PreguntesList& e : *individuals)
                if (e.NumInforme_o_FusioRTF == i) {
                    PreguntesList n;
                    n.PREGF_IdFormula = e.PREGF_IdFormula;
                    n.Valor = e.Valor;
                    inf->LlistaEditPreguntesINDIVIDUALS.append(n);
                }
        }
}

void tLLDocument::EmplenaLlistesEditPreguntes(QList<PreguntesList>& parIndividuals, QList<PreguntesList>& parGlobals) const {
    // Reads the options kept from the run's start. A list whose key is missing keeps what the
    // caller had in it.
    if (const auto l = Llista(Opcions, kIndividuals)) parIndividuals = *l;
    if (const auto l = Llista(Opcions, kGlobals)) parGlobals = *l;
}
