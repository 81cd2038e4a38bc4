// A document's run over its parts: starting it for a destination, handing each page to the part that owns
// it, knowing when all has printed, finishing (ending the job or the file, deleting an export with no
// page), the page range, cancelling, and the print-time question answers. The PDF writer lives here too.
#include "Llistats.Motor.Document.h"

#include "Z72.Core.DadesDeThread.h"
#include "Z72.Util.Exception.h"
#include "Z72.Util.System.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

tLLDemanaFitxerExportacio OnDemanaFitxerExportacio;

bool DemanaFitxerExportacio(std::unique_ptr<QIODevice>& parStream, QString& parNomFitxer, tLLTipusDestiImpressio& parDesti,
                            QString& parRang, const QList<tLLTipusDestiImpressio>& parPermesos, bool parFacturae) {
    parStream.reset();
    parNomFitxer.clear();
    parRang.clear();
    if (!OnDemanaFitxerExportacio) throw Exception(QStringLiteral("El diálogo de exportación no está disponible todavía"));
    return OnDemanaFitxerExportacio(parStream, parNomFitxer, parDesti, parRang, parPermesos, parFacturae);
}

// ---- PDF ----

namespace {
class ExportPDFQt : public tLLExportPDF {
public:
    ExportPDFQt(QIODevice* stream, const QString& titol) : fWriter(stream) {
        fWriter.setResolution(96);
        fWriter.setTitle(titol);
        fWriter.setCreator(QCoreApplication::applicationName());
        fWriter.setPdfVersion(QPagedPaintDevice::PdfVersion_1_6);
    }
    QPainter* IniciaPlana(double ample, double alt) override {
        const QPageLayout l(QPageSize(QSizeF(ample * 10, alt * 10), QPageSize::Millimeter, QString(), QPageSize::ExactMatch),
                            QPageLayout::Portrait, QMarginsF());
        fWriter.setPageLayout(l);
        if (!fPainter.isActive()) {
            if (!fPainter.begin(&fWriter)) throw Exception(QStringLiteral("No se puede empezar el documento PDF"));
        } else {
            fWriter.newPage();
        }
        ++fPlanes;
        return &fPainter;
    }
    void AcabaPlana() override {}
    bool Acaba() override { return fPainter.isActive() && fPainter.end(); }
    void Avorta() override {
        if (fPainter.isActive()) fPainter.end();
    }

private:
    QPdfWriter fWriter;
    QPainter fPainter;
    int fPlanes = 0;
};
}  // namespace

std::unique_ptr<tLLExportPDF> CreaExportPDF(QIODevice* parStream, const QString& parTitol) {
    return std::make_unique<ExportPDFQt>(parStream, parTitol);
}

// ---- Page range ----

int DonaSeguentPlanaDinsRang(int parNumPlanes, const tZ72Opcions& parOpcions) {
    int seguent = parNumPlanes + 1;
    if (!parOpcions.ExisteixOpcio(QStringLiteral("{ImprimirRangoPaginas}"))) return seguent;
    const QString v = parOpcions.fBuscaValorOpcio(QStringLiteral("{ImprimirRangoPaginas}")).toString();
    const int guio = int(v.indexOf(u'-'));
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
    if (de != 0 && a != 0 && a >= de) {
        if (seguent < de) seguent = de;
        if (seguent > a) seguent = -1;
    }
    return seguent;
}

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
    for (int i = 0; i < NumInformes(); ++i) Informe(i)->EstatProcesImpressio = tLLepi_Pendent;
    if (ThreadZ72Ptr != nullptr) {
        DecimalsPreuUnitariPADURE = ThreadZ72Ptr->ValorINI(QStringLiteral("I_DEC_PREC"));
        DecimalsQuantitatPADURE = ThreadZ72Ptr->ValorINI(QStringLiteral("I_DEC_CANT"));
    }
    return !Previ || Previ(*this);
}

bool tLLDocument::InicialitzaImprimir(dal::Connection* parConnexioSQL, const tZ72Opcions& parOpcions,
                                      tLLTipusDestiImpressio parDesti, tLLImpressora* parImpressora) {
    if (parDesti != tLLTDIImpressora && parDesti != tLLTDIPreview && parDesti != tLLTDIPreview1SolaFulla)
        throw Exception(QStringLiteral("LL:InicialitzaImprimir con destino incorrecto"));
    if (!InicialitzaComu(parConnexioSQL, parOpcions, parDesti)) return false;
    Impressora = parImpressora;
    if (Impressora == nullptr) {
        if (parDesti == tLLTDIImpressora) return false;
    } else {
        for (int i = 0; i < ComponentCount(); ++i) {
            if (auto* inf = dynamic_cast<tLLInforme*>(Components(i))) {
                const tLLPapel& p = inf->Papel;
                if (p.OrientacionInforme != tLLTO_NoForzado) Impressora->SetApaisada(p.OrientacionInforme == tLLTO_Apaisado);
                const bool apaisat = p.OrientacionInforme == tLLTO_Apaisado;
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
    if (Copias > 0) Impressora->SetCopies(Impressora->Copies() * (Copias + 1));
    if (Impressora->Printing()) return false;
    Impressora->BeginDoc();
    return Impressora->Printing();
}

bool tLLDocument::InicialitzaImprimir(dal::Connection* parConnexioSQL, const tZ72Opcions& parOpcions,
                                      tLLTipusDestiImpressio parDesti, QIODevice* parStream) {
    if (parDesti < tLLTDIExportPDF) throw Exception(QStringLiteral("LL:InicialitzaImprimir con destino incorrecto"));
    ExportNumLineaExportada = 0;
    NomFitxerExportat.clear();
    if (fCalAlliverarExportStream) delete ExportStream;
    fCalAlliverarExportStream = false;
    ExportStream = parStream;
    tZ72Opcions opcions = parOpcions;
    if (ExportStream == nullptr) {
        std::unique_ptr<QIODevice> fitxer;
        if (opcions.ExisteixOpcio(QStringLiteral("{NombreFicheroExportacion}"))) {
            NomFitxerExportat = opcions.fBuscaValorOpcio(QStringLiteral("{NombreFicheroExportacion}")).toString();
            auto f = std::make_unique<QFile>(NomFitxerExportat);
            if (f->open(QIODevice::WriteOnly | QIODevice::Truncate)) fitxer = std::move(f);
        } else {
            QString rang;
            const QList<tLLTipusDestiImpressio> permesos{tLLTDIExportPDF, tLLTDIExportXLS97, tLLTDIExportXLS97Titols, tLLTDIExportXLS,
                                                         tLLTDIExportXLSTitols, tLLTDIExportCSV, tLLTDIExportTXT};
            if (!DemanaFitxerExportacio(fitxer, NomFitxerExportat, parDesti, rang, permesos, false)) return false;
            if (!rang.isEmpty()) opcions.fPosaValorOpcio(QStringLiteral("{ImprimirRangoPaginas}"), rang);
        }
        ExportStream = fitxer.release();
        fCalAlliverarExportStream = ExportStream != nullptr;
    }
    if (!InicialitzaComu(parConnexioSQL, opcions, parDesti)) return false;
    if (parDesti == tLLTDIExportPDF) {
        if (ExportStream == nullptr) return false;
        try {
            ExportPDFDocument = CreaExportPDF(ExportStream, Opcions.fBuscaValorOpcio(QStringLiteral("DescripcionDocumento")).toString());
        } catch (...) {
            ExportPDFDocument.reset();
            return false;
        }
    } else if (parDesti >= tLLTDIExportXLS97 && parDesti <= tLLTDIExportXLSTitols) {
        throw Exception(QStringLiteral("La exportación a hoja de cálculo no está disponible todavía"));
    }
    return true;
}

int tLLDocument::DonaSeguentPlanaaImprimir() const { return DonaSeguentPlanaDinsRang(fNumPlanaDocument, Opcions); }

bool tLLDocument::IniciaPart(tLLInforme& inf) {
    if (inf.ThreadZ72Ptr == nullptr) inf.ThreadZ72Ptr = ThreadZ72Ptr;
    inf.Previ = Previ;
    inf.fUsuariHaCancelatImpressio = fCancelat.load();
    return inf.InicialitzaImprimirInforme(ConnexioSQL, Opcions, TipusDestiImpressio, Impressora, ExportPDFDocument.get(),
                                          ExportXLSDocument.get(), ExportStream);
}

namespace {
[[noreturn]] void PartNoDisponible(const tLLComponent& c) {
    throw Exception(dynamic_cast<const tLLFusionRTF*>(&c) != nullptr ? QStringLiteral("La impresión de cartas RTF no está disponible todavía")
                                                                    : QStringLiteral("La impresión de páginas PDF no está disponible todavía"));
}
bool EsPart(const tLLComponent* c) {
    return dynamic_cast<const tLLInforme*>(c) != nullptr || dynamic_cast<const tLLFusionRTF*>(c) != nullptr ||
           dynamic_cast<const tLLPDF*>(c) != nullptr;
}
}  // namespace

void tLLDocument::ReiniciaPart(int parPosicio) {
    auto* inf = static_cast<tLLInforme*>(Components(parPosicio));
    fNumPlanaDocument = inf->OffsetNumPlanaDocument - 1;
    inf->FinalitzaImprimirInforme();
    IniciaPart(*inf);
    inf->OffsetNumPlanaDocument = fNumPlanaDocument + 1;
    inf->fNumPlanaActual = fNumPlanaDocument;
}

int tLLDocument::DonaPrimeraPlanaSeguentPart(int parPosicio) const {
    const tLLComponent* c = Components(parPosicio);
    if (!EsPart(c)) throw Exception(QStringLiteral("tLLDocument.ImprimirPlana ERR1"));
    if (const auto* inf = dynamic_cast<const tLLInforme*>(c); inf != nullptr && inf->EstatProcesImpressio != tLLepi_Finalitzat)
        throw Exception(QStringLiteral("tLLDocument.ImprimirPlana ERR2I"));
    for (int i = parPosicio + 1; i < ComponentCount(); ++i) {
        const tLLComponent* s = Components(i);
        if (!EsPart(s)) continue;
        if (const auto* inf = dynamic_cast<const tLLInforme*>(s); inf != nullptr && inf->EstatProcesImpressio != tLLepi_Pendent)
            return inf->OffsetNumPlanaDocument;
        return fNumPlanaDocument + 1;
    }
    return fNumPlanaDocument + 1;
}

bool tLLDocument::ImprimirPlana(int parNumPlana, QPainter* parCanvasPreview, QPainter* parCanvasPautatPreview) {
    if (cLlistaCamps) cLlistaCamps->Buida();
    tLLInforme* part = nullptr;
    for (int i = 0; i < ComponentCount() && part == nullptr; ++i) {
        tLLComponent* c = Components(i);
        if (!EsPart(c)) continue;
        auto* inf = dynamic_cast<tLLInforme*>(c);
        if (inf == nullptr) PartNoDisponible(*c);
        switch (inf->EstatProcesImpressio) {
        case tLLepi_Pendent:
            inf->OffsetNumPlanaDocument = fNumPlanaDocument + 1;
            inf->fNumPlanaActual = fNumPlanaDocument;
            if (IniciaPart(*inf)) part = inf;
            else inf->EstatProcesImpressio = tLLepi_Finalitzat;
            break;
        case tLLepi_Processant:
            if (inf->fNumPlanaActual >= parNumPlana) ReiniciaPart(i);
            part = inf;
            break;
        case tLLepi_Finalitzat:
            if (parNumPlana < DonaPrimeraPlanaSeguentPart(i)) {
                ReiniciaPart(i);
                // Every later report starts over when its turn comes.
                for (int j = i + 1; j < ComponentCount(); ++j)
                    if (auto* seg = dynamic_cast<tLLInforme*>(Components(j))) {
                        seg->FinalitzaImprimirInforme();
                        seg->EstatProcesImpressio = tLLepi_Pendent;
                        seg->OffsetNumPlanaDocument = 0;
                    }
                part = inf;
            }
            break;
        }
    }
    if (part == nullptr) return false;
    ++fNumPlanaDocument;
    const bool r = part->ImprimirPlanaInforme(fNumPlanaDocument, parCanvasPreview, parCanvasPautatPreview);
    if (!r) {
        part->EstatProcesImpressio = tLLepi_Finalitzat;
        // A report with no data gives back the pages it did not print.
        fNumPlanaDocument = std::max(part->fNumPlanaActual, part->OffsetNumPlanaDocument - 1);
    }
    return r;
}

bool tLLDocument::EstaTotImpres() {
    for (int i = 0; i < ComponentCount(); ++i) {
        const tLLComponent* c = Components(i);
        if (const auto* inf = dynamic_cast<const tLLInforme*>(c)) {
            if (inf->EstatProcesImpressio != tLLepi_Finalitzat) return false;
        } else if (EsPart(c)) {
            return false;  // merge and PDF parts print through their own code (ImprimirPlana says so)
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

void tLLDocument::FinalitzaImprimir() {
    const bool planes = fNumPlanaDocument > 0;
    for (int i = 0; i < NumInformes(); ++i)
        if (Informe(i)->EstatProcesImpressio != tLLepi_Finalitzat) Informe(i)->FinalitzaImprimirInforme();
    if (Impressora != nullptr && Impressora->Printing()) {
        if (planes) Impressora->EndDoc();
        else Impressora->Abort();
    }
    if (ExportPDFDocument) {
        try {
            if (planes) ExportPDFDocument->Acaba();
            else ExportPDFDocument->Avorta();
        } catch (...) {
        }
        ExportPDFDocument.reset();
    }
    ExportXLSDocument.reset();
    if (fCalAlliverarExportStream) {
        delete ExportStream;
        fCalAlliverarExportStream = false;
    }
    ExportStream = nullptr;
    OblidaSortides();
    if (!planes && !NomFitxerExportat.isEmpty()) QFile::remove(NomFitxerExportat);
    if (planes && TipusDestiImpressio >= tLLTDIExportPDF && TipusDestiImpressio <= tLLTDIExportTXT && !NomFitxerExportat.isEmpty() &&
        Opcions.fBuscaValorOpcio(QStringLiteral("{MostrarFicheroDespuesExportar}")).toString() == QLatin1String("S"))
        ObreDocument(NomFitxerExportat);
    NomFitxerExportat.clear();
}

void tLLDocument::SetUsuariHaCancelatImpressio(bool parCancelat) {
    fCancelat = parCancelat;
    for (int i = 0; i < ComponentCount(); ++i)
        if (auto* inf = dynamic_cast<tLLInforme*>(Components(i))) inf->fUsuariHaCancelatImpressio = parCancelat;
}

// ---- Question answers ----

namespace {
const QString kIndividuals = QStringLiteral("LlistaEditPreguntesINDIVIDUALS");
const QString kGlobals = QStringLiteral("LlistaEditPreguntesGLOBALS");
QList<PreguntesList>* Llista(const tZ72Opcions& o, const QString& clau) {
    return o.ExisteixOpcio(clau) ? reinterpret_cast<QList<PreguntesList>*>(o.fBuscaValorOpcio(clau).value<quintptr>()) : nullptr;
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
                n.NumInforme_o_FusioRTF = i;
                n.NumRTFDinsFusioRTF = 0;
                parIndividuals.append(n);
            }
    parOpcions.fPosaValorOpcio(kIndividuals, QVariant::fromValue(quintptr(&parIndividuals)));
    parOpcions.fPosaValorOpcio(kGlobals, QVariant::fromValue(quintptr(&parGlobals)));
}

void tLLDocument::ObtePreguntes_de_Opcions(const tZ72Opcions& parOpcions) {
    const QList<PreguntesList>* individuals = Llista(parOpcions, kIndividuals);
    if (individuals == nullptr) return;
    for (int i = 0; i < ComponentCount(); ++i)
        if (auto* inf = dynamic_cast<tLLInforme*>(Components(i))) {
            inf->LlistaEditPreguntesINDIVIDUALS.clear();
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
    if (const QList<PreguntesList>* l = Llista(Opcions, kIndividuals)) parIndividuals = *l;
    if (const QList<PreguntesList>* l = Llista(Opcions, kGlobals)) parGlobals = *l;
}
