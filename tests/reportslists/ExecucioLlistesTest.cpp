// The run of a report definition on a real company: document names, stored and built-in formats, and
// what each destination leaves behind.
#include "EmpresaProva.h"
#include "Llistats.Motor.Document.h"
#include "Llistats.Motor.Fitxer.h"
#include "RespostesMissatges.h"
#include "Z72.Core.Data.h"
#include "Z72.LlistesDef.Destins.h"
#include "Z72.LlistesDef.Mestres.h"
#include "Z72.LlistesDef.h"
#include "Z72.Llistats.Documents.h"
#include "Z72.Finestres.h"
#include "Z72.Util.Exception.h"
#include "Z72.Util.Hooks.h"
#include "Z72.Util.Paths.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>

#include <zip.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <new>

// ---- Which of two watched objects goes back to the allocator first ----
// The program's allocation functions are replaced in this test program so that a test can watch the
// order in which a run frees what it built; nothing else changes (malloc and free underneath).
namespace vida {
std::atomic<const void*> gDocument{nullptr};
std::atomic<const void*> gImpressora{nullptr};
std::atomic<int> gPas{0};
std::atomic<int> gPasDocument{0};
std::atomic<int> gPasImpressora{0};

void Anota(const void* p) noexcept
{
    if (p == nullptr)
        return;
    if (p == gDocument.load(std::memory_order_relaxed)) {
        gDocument = nullptr;
        gPasDocument = ++gPas;
    } else if (p == gImpressora.load(std::memory_order_relaxed)) {
        gImpressora = nullptr;
        gPasImpressora = ++gPas;
    }
}
}  // namespace vida

void* operator new(std::size_t n)
{
    if (void* p = std::malloc(n == 0 ? 1 : n))
        return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept
{
    vida::Anota(p);
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept
{
    vida::Anota(p);
    std::free(p);
}
// The no-throw form too (the standard library's temporary buffers use it): what one pair allocates the
// other frees, with or without a memory checker underneath.
void* operator new(std::size_t n, const std::nothrow_t&) noexcept
{
    return std::malloc(n == 0 ? 1 : n);
}
void operator delete(void* p, const std::nothrow_t&) noexcept
{
    vida::Anota(p);
    std::free(p);
}

namespace {

using empresaprova::EmpresaProva;


// ---- Document names: one table of the three forms ----

TEST(NomsDocument, TheThreeFormsGiveGroupNameKindAndWhereToLook)
{
    struct Cas {
        const char* nom;
        const char* grupOpcio;  // "{NombreGrupoAlQuePerteneceElListado}", nullptr: absent
        const char* noUsar;     // "{NoUsarFormatoModificado}", nullptr: absent
        tZ72NomDocumentLlista::tForma forma;
        const char* grup;
        const char* nomD;
        char tipus;
        bool llegeix;
    } casos[] = {
        {"KD_PROG_L001_Clientes de Madrid", nullptr, nullptr, tZ72NomDocumentLlista::ProgramatUsuari, "KD_PROG_L001",
         "Clientes de Madrid", 'L', true},
        {"KD_PROG_G002_Ventas", nullptr, "s", tZ72NomDocumentLlista::ProgramatUsuari, "KD_PROG_G002", "Ventas", 'G', true},
        {"KD_PROG_L003_", nullptr, nullptr, tZ72NomDocumentLlista::ProgramatUsuari, "KD_PROG_L003", "", 'L', true},
        {"KD_FMT_ACCUmi formato", nullptr, nullptr, tZ72NomDocumentLlista::FormatModificat, "KD_FMT_ACCU", "mi formato", 'L', true},
        {"Z72ACCUS01", nullptr, nullptr, tZ72NomDocumentLlista::Integrat, "Z72ACCUS", "Z72ACCUS01", '*', true},
        {"KDCLIE101", nullptr, nullptr, tZ72NomDocumentLlista::Integrat, "KDCLIE1", "KDCLIE101", '*', true},
        {"KDCLIE1", nullptr, nullptr, tZ72NomDocumentLlista::Integrat, "KDCLIE", "KDCLIE1", '*', true},
        {"KDCLIE01", nullptr, "s", tZ72NomDocumentLlista::Integrat, "KDCLIE", "KDCLIE01", '*', false},
        {"KDCLIE01", nullptr, "S", tZ72NomDocumentLlista::Integrat, "KDCLIE", "KDCLIE01", '*', false},
        {"KDCLIE01", nullptr, "N", tZ72NomDocumentLlista::Integrat, "KDCLIE", "KDCLIE01", '*', true},
        {"KDCLI  Lista de clientes ", "KDCLI", nullptr, tZ72NomDocumentLlista::Integrat, "KDCLI", "Lista de clientes", '*', true},
        {"KDCLIE01", "   ", nullptr, tZ72NomDocumentLlista::Integrat, "KDCLIE", "KDCLIE01", '*', true},
        // A built-in group of 16 characters never reads DOCUMENTOS, nor a name longer than 50.
        {"ABCDEFGHIJKLMNOP01", nullptr, nullptr, tZ72NomDocumentLlista::Integrat, "ABCDEFGHIJKLMNOP", "ABCDEFGHIJKLMNOP01", '*', false},
        {"KD_FMT_ACCU012345678901234567890123456789012345678901", nullptr, nullptr, tZ72NomDocumentLlista::FormatModificat,
         "KD_FMT_ACCU", "012345678901234567890123456789012345678901", 'L', true},
        {"KD_FMT_ACCU012345678901234567890123456789012345678901234567890", nullptr, nullptr,
         tZ72NomDocumentLlista::FormatModificat, "KD_FMT_ACCU", "012345678901234567890123456789012345678901234567890", 'L',
         false},
    };
    for (const Cas& c : casos) {
        tZ72Opcions o;
        if (c.grupOpcio)
            o.fPosaValorOpcio(L("{NombreGrupoAlQuePerteneceElListado}"), L(c.grupOpcio));
        if (c.noUsar)
            o.fPosaValorOpcio(L("{NoUsarFormatoModificado}"), L(c.noUsar));
        const tZ72NomDocumentLlista r = AnalitzaNomDocument(L(c.nom), L("KD"), o);
        SCOPED_TRACE(c.nom);
        EXPECT_EQ(r.Forma, c.forma);
        EXPECT_EQ(r.Grup, L(c.grup));
        EXPECT_EQ(r.Nom, L(c.nomD));
        EXPECT_EQ(r.Tipus, QChar::fromLatin1(c.tipus));
        EXPECT_EQ(r.LlegeixDocumentos(), c.llegeix);
    }
}

// ---- The run on a company ----

// A definition that records what the run asks of it, and binds its SQL in Previ.
struct Registre {
    int Previs = 0;
    int Impresos = 0;
    tZ72Opcions OpcionsImpressio;
    QStringList OpcionsDocumentImpres;
};
Registre gRegistre;

class tDefProva : public tZ72LISRDef {
public:
    using tZ72LISRDef::tZ72LISRDef;
    QString NomClasse() const override { return L("TDEFPROVAF"); }
    bool Previ(tLLComponent& c) override
    {
        ++gRegistre.Previs;
        if (auto* inf = dynamic_cast<tLLInforme*>(&c); inf && inf->Opcions.ExisteixOpcio(L("Serie")))
            inf->SQL = L("SELECT F_SERIE, F_NUM_FAC FROM KDFAC WHERE F_SERIE='%1' ORDER BY F_NUM_FAC")
                           .arg(inf->Opcions.fBuscaValorOpcio(L("Serie")).toString());
        return true;
    }
    void ImprimeixDocument(tLLDocument* parDocument, tZ72Opcions& parOpcions, tZ72Printer&) override
    {
        ++gRegistre.Impresos;
        gRegistre.OpcionsImpressio = parOpcions;
        gRegistre.OpcionsDocumentImpres.clear();
        for (int i = 0; i < parDocument->Opcions.Count(); ++i)
            gRegistre.OpcionsDocumentImpres << parDocument->Opcions.fGetOpcio(i).Clau;
        delete parDocument;
    }
};

// A preview that answers a fixed result, and a designer that changes the document's title and saves.
struct PreviewProva : public QObject, public tZ72PreviewLlista {
    static inline int Resultat = 0;
    static inline int Mostrades = 0;
    static inline int Pautat = -1;
    tLLDocument* Doc = nullptr;
    tZ72Printer* ImpressoraInfoImpre() override { return nullptr; }
    QObject* ObjectePreview() override { return this; }
    void SetDocument(tLLDocument* d) override { Doc = d; }
    tLLDocument* FDocument() const override { return Doc; }
    void MostrarPautat(tLMostrarPautat m) override { Pautat = int(m); }
    int ShowModalInicial() override
    {
        ++Mostrades;
        return Resultat;
    }
    int ShowModal() override { return ShowModalInicial(); }
    int LlistaCongeladaTaula() const override { return 0; }
    QString LlistaCongeladaClau() const override { return {}; }
};

struct GeneradorProva : public tZ72GeneradorLlista {
    static inline QString NouTitol;
    static inline int Mostrats = 0;
    tLLDocument* Doc = nullptr;
    QString Nom;
    void SetDocument(tLLDocument* d) override { Doc = d; }
    tLLDocument* Document() const override { return Doc; }
    void SetOnMostraConstructorExpressions(std::function<int(tZ72Opcions&)>) override {}
    QString NomDocumentEditant() const override { return Nom; }
    void SetNomDocumentEditant(const QString& n) override { Nom = n; }
    void SetBotoPreviewActiu(bool) override {}
    void SetMembretes(const QByteArray&, const QByteArray&) override {}
    bool ShowModal() override
    {
        ++Mostrats;
        auto* inf = Doc->Informe(0);
        // The report's own first band: the letterhead band of the built-in letterhead is not saved with it.
        int b = 0;
        while (b + 1 < inf->Bandas->Count() && inf->Bandas->fGetBanda(b)->TipoBanda == tLLTB_MembretePagina)
            ++b;
        auto* e = inf->Bandas->fGetBanda(b)->Crea<tLLEtiqueta>();
        e->Textos = {NouTitol};
        e->WidthCm = 6;
        return true;
    }
};

// A one-report document of the company's invoices, as text.
QByteArray DocumentFactures(const QString& parTitol)
{
    tLLDocument model;
    auto* inf = model.Crea<tLLInforme>();
    inf->SQL = L("SELECT F_SERIE, F_NUM_FAC FROM KDFAC ORDER BY F_SERIE, F_NUM_FAC");
    inf->Papel.Tipo = tLLTP_DINA4;
    tLLBanda* det = inf->Bandas->fGetBanda(0);
    det->HeightCm = 0.6;
    auto* f = det->Crea<tLLFormula>();
    f->Formula = L("F_SERIE + '/' + Str(Int(F_NUM_FAC), 1)");
    f->WidthCm = 4;
    f->AnchuraAlExportar = 12;
    tLLBanda* cap = inf->AfegeixBanda(tLLTB_CabeceraPagina);
    cap->HeightCm = 1;
    auto* t = cap->Crea<tLLEtiqueta>();
    t->Textos = {parTitol};
    t->WidthCm = 8;
    return GravaDocumentLlistat(model);
}

void EscriuZip(const QString& parRuta, const QList<QPair<QString, QByteArray>>& parEntrades)
{
    int err = 0;
    zip_t* z = zip_open(parRuta.toLocal8Bit().constData(), ZIP_CREATE | ZIP_TRUNCATE, &err);
    ASSERT_NE(z, nullptr);
    QList<QByteArray> keep;
    for (const auto& [nom, dades] : parEntrades) {
        keep << dades;
        zip_source_t* s = zip_source_buffer(z, keep.last().constData(), zip_uint64_t(keep.last().size()), 0);
        ASSERT_GE(zip_file_add(z, nom.toUtf8().constData(), s, ZIP_FL_OVERWRITE), 0);
    }
    ASSERT_EQ(zip_close(z), 0);
}

class ExecucioLlistes : public EmpresaProva {
protected:
    void SetUp() override
    {
        EmpresaProva::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        glob->SetPrograma2(L("KD"));
        glob->SetPrograma2B(L("VQ"));
        for (int n : {1, 2, 3})
            Executa(L("INSERT INTO KDFAC (F_CANAL,F_SERIE,F_NUM_FAC,F_STATUS) VALUES ('C','A',:N,2)"), {{"N", n}});
        EscriuZip(QDir(InstallRoot()).filePath(L("vqlrm.zip")),
                  {{L("kdfacprova01.docifr"), DocumentFactures(L("Facturas de prueba"))},
                   {L("kd_prog_l001.docifr"), DocumentFactures(L("Master de listas"))}});
        gRegistre = Registre();
        classe = ClasseLlista<tDefProva>();
        DestinsLlista() = tZ72DestinsLlista();
        ASSERT_NE(context.ConnexioComuLlistats(), nullptr);
        ASSERT_TRUE(context.ConnexioComuLlistats()->Connected());
    }
    void TearDown() override
    {
        DestinsLlista() = tZ72DestinsLlista();
        OnPreguntaIntervalPagines = nullptr;
        EmpresaProva::TearDown();
    }
    tZ72Opcions Opcions(const QString& parNom)
    {
        tZ72Opcions o;
        o.fPosaValorOpcio(L("NombreDocumento"), parNom);
        o.fPosaValorOpcio(L("DescripcionDocumento"), L("Facturas de prueba"));
        return o;
    }
    QString TextPdf(const QString& parFitxer)
    {
        int codi = -1;
        const QString text = testsupport::RunProgram(L("pdftotext"), {parFitxer, L("-")}, &codi);
        EXPECT_EQ(codi, 0);
        return text;
    }
    tZ72ClasseLlista classe;
};

TEST_P(ExecucioLlistes, ExportMailSerialisedAndCanvasOutcomes)
{
    // Export to a named PDF, under the progress window.
    const QString pdf = QDir(root.path()).filePath(L("factures.pdf"));
    {
        tZ72Opcions o = Opcions(L("KDFACPROVA01"));
        o.fPosaValorOpcio(L("{NombreFicheroExportacion}"), pdf);
        tZ72DestiLlista d = tZ72DestiLlistaExporta;
        tZ72LISRDef::ExecutaDocument(classe, d, o);
        EXPECT_EQ(d, tZ72DestiLlistaExporta);
        EXPECT_FALSE(o.ExisteixOpcio(L("{Listado_No_Ha_Impreso}")));
        ASSERT_TRUE(QFile::exists(pdf));
        const QString text = TextPdf(pdf);
        EXPECT_TRUE(text.contains(L("Facturas de prueba"))) << text.toStdString();
        EXPECT_TRUE(text.contains(L("A/3"))) << text.toStdString();
        EXPECT_GE(gRegistre.Previs, 1);  // the definition's Previ is bound to the document
        // The user's defaults were put in.
        EXPECT_TRUE(o.ExisteixOpcio(L("{NumeroIdioma}")));
        EXPECT_EQ(o.fBuscaValorOpcio(L("{MostrarOperacionEnProceso}")).toString(), L("S"));
    }
    // Mail: a PDF in a private folder, handed to the correspondence window.
    {
        QList<tZ72EnviamentCorrespondencia> enviats;
        DestinsLlista().EnviaCorrespondencia = [&](const tZ72EnviamentCorrespondencia& m) { enviats << m; };
        tZ72Opcions o = Opcions(L("KDFACPROVA01"));
        o.fPosaValorOpcio(L("{NumeroDestinatarioCorrespondencia}"), L("  42 clientes"));
        o.fPosaValorOpcio(L("{TablaDestinatarioCorrespondencia}"), L("KDFAC"));
        tZ72DestiLlista d = tZ72DestiLlistaCorrespondencia;
        tZ72LISRDef::ExecutaDocument(classe, d, o);
        const QString fitxer = o.fBuscaValorOpcio(L("{NombreFicheroTemporalCorrespondencia}")).toString();
        ASSERT_FALSE(fitxer.isEmpty());
        const QFileInfo fi(fitxer);
        EXPECT_GT(fi.size(), 0);
        EXPECT_EQ(fi.permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther | QFileDevice::WriteOther), 0);
        EXPECT_EQ(QFileInfo(fi.path()).permissions() & (QFileDevice::ReadOther | QFileDevice::ExeOther | QFileDevice::ReadGroup), 0);
        EXPECT_TRUE(TextPdf(fitxer).contains(L("A/1")));
        ASSERT_EQ(enviats.size(), 1);
        EXPECT_EQ(enviats[0].Assumpte, L("Facturas de prueba"));
        EXPECT_EQ(enviats[0].NumDestinatari, 42);
        EXPECT_EQ(enviats[0].NumTaula, context.QuinaTaulaEs(L("KDFAC")));
        ASSERT_EQ(enviats[0].Adjunts.size(), 1);
        EXPECT_EQ(enviats[0].Adjunts[0].Fitxers.value(0).NomOutlook, L("Facturas_de_prueba.pdf"));
        EXPECT_TRUE(enviats[0].Adjunts[0].Fitxers.value(0).NomDiscEsTemporal);
        EXPECT_EQ(o.fBuscaValorOpcio(L("{CierraVentanaLista}")).toString(), L("S"));
        QFile::remove(fitxer);
    }
    // Serialised export of page 1 into a stream, without a progress window.
    {
        QBuffer buf;
        buf.open(QIODevice::WriteOnly);
        tZ72Opcions o = Opcions(L("KDFACPROVA01"));
        tZ72DestiLlista d = tZ72DestiLlistaExportaSerialitzat;
        tZ72LISRDef::ExecutaDocument(classe, d, o, nullptr, &buf);
        EXPECT_FALSE(buf.data().isEmpty());
    }
    // The first page on a canvas; without one, the run stops with its error.
    {
        QImage img(800, 1100, QImage::Format_RGB32);
        img.fill(Qt::white);
        {
            QPainter p(&img);
            tZ72Opcions o = Opcions(L("KDFACPROVA01"));
            o.fPosaValorOpcio(L("{MostrarOperacionEnProceso}"), L("N"));
            tZ72DestiLlista d = tZ72DestiLlistaPrimeraPlanaACanvas;
            tZ72LISRDef::ExecutaDocument(classe, d, o, nullptr, nullptr, nullptr, &p);
        }
        int foscos = 0;
        for (int y = 0; y < img.height(); y += 2)
            for (int x = 0; x < img.width(); x += 2)
                foscos += qGray(img.pixel(x, y)) < 128;
        EXPECT_GT(foscos, 20);
        tZ72Opcions o = Opcions(L("KDFACPROVA01"));
        o.fPosaValorOpcio(L("{MostrarOperacionEnProceso}"), L("N"));
        tZ72DestiLlista d = tZ72DestiLlistaPrimeraPlanaACanvas;
        try {
            tZ72LISRDef::ExecutaDocument(classe, d, o);
            ADD_FAILURE() << "no error without a canvas";
        } catch (const Exception& e) {
            EXPECT_EQ(e.message(), L("Parámetro parCanvas sin especificar"));
        }
    }
    // An empty document name does nothing.
    {
        tZ72Opcions o;
        o.fPosaValorOpcio(L("NombreDocumento"), QString());
        tZ72DestiLlista d = tZ72DestiLlistaExporta;
        const int previs = gRegistre.Previs;
        tZ72LISRDef::ExecutaDocument(classe, d, o);
        EXPECT_EQ(gRegistre.Previs, previs);
    }
}

TEST_P(ExecucioLlistes, PrinterHandsTheDocumentWithTheOptionsAndNoDataIsTold)
{
    tZ72Opcions o = Opcions(L("KDFACPROVA01"));
    o.fPosaValorOpcio(L("Marca"), L("x"));
    tZ72DestiLlista d = tZ72DestiLlistaImpressora;
    tZ72LISRDef::ExecutaDocument(classe, d, o);
    EXPECT_EQ(gRegistre.Impresos, 1);
    EXPECT_TRUE(gRegistre.OpcionsDocumentImpres.contains(L("Marca")));
    EXPECT_TRUE(gRegistre.OpcionsDocumentImpres.contains(L("NombreDocumento")));

    // An export without pages says so (message 124), unless told not to.
    Executa(L("DELETE FROM KDFAC"));
    const QString pdf = QDir(root.path()).filePath(L("buit.pdf"));
    for (bool calla : {false, true}) {
        RespostesMissatges respostes({L("Aceptar")});
        tZ72Opcions e = Opcions(L("KDFACPROVA01"));
        e.fPosaValorOpcio(L("{NombreFicheroExportacion}"), pdf);
        e.fPosaValorOpcio(L("{MostrarOperacionEnProceso}"), L("N"));
        if (calla)
            e.fPosaValorOpcio(L("{NoMostrarMensajeNoHayDatos}"), L("S"));
        tZ72DestiLlista de = tZ72DestiLlistaExporta;
        tZ72LISRDef::ExecutaDocument(classe, de, e);
        EXPECT_EQ(respostes.Textos.size(), calla ? 0 : 1);
    }
}

TEST_P(ExecucioLlistes, PreviewAndDesignerThroughTheirHooks)
{
    // Without a preview installed the user is told and nothing else happens.
    {
        RespostesMissatges respostes({L("Aceptar")});
        tZ72Opcions o = Opcions(L("KDFACPROVA01"));
        tZ72DestiLlista d = tZ72DestiLlistaPantalla;
        tZ72LISRDef::ExecutaDocument(classe, d, o);
        ASSERT_EQ(respostes.Textos.size(), 1);
        EXPECT_TRUE(respostes.Textos[0].contains(L("no está disponible todavía")));
        EXPECT_EQ(d, tZ72DestiLlistaPantalla);
    }
    DestinsLlista().CreaPreview = [] { return new PreviewProva; };
    DestinsLlista().CreaGenerador = [] { return new GeneradorProva; };
    QList<tZ72EnviamentCorrespondencia> enviats;
    DestinsLlista().EnviaCorrespondencia = [&](const tZ72EnviamentCorrespondencia& m) { enviats << m; };

    // The mail button of the preview asks for the pages; cancelled: destination 5, no PDF, no mail.
    int preguntes = 0;
    OnPreguntaIntervalPagines = [&](tZ72Opcions&) {
        ++preguntes;
        return int(mrCancel);
    };
    PreviewProva::Resultat = ResultatPreviewCorrespondencia;
    {
        tZ72Opcions o = Opcions(L("KDFACPROVA01"));
        o.fPosaValorOpcio(L("{Pautado}"), L("D"));
        tZ72DestiLlista d = tZ72DestiLlistaPantalla;
        tZ72LISRDef::ExecutaDocument(classe, d, o);
        EXPECT_EQ(d, tZ72DestiLlistaCorrespondencia);
        EXPECT_EQ(preguntes, 1);
        EXPECT_TRUE(o.fBuscaValorOpcio(L("{NombreFicheroTemporalCorrespondencia}")).toString().isEmpty());
        EXPECT_TRUE(enviats.isEmpty());
        EXPECT_EQ(PreviewProva::Pautat, int(tLMostrarPautatDesactivat));
        EXPECT_EQ(GLOB().FinestraPreview(), nullptr);
    }
    // The pages chosen: a PDF of them goes to the mail.
    OnPreguntaIntervalPagines = [&](tZ72Opcions& r) {
        ++preguntes;
        r.fPosaValorOpcio(L("Interval"), L("1"));
        r.fPosaValorOpcio(L("DesDe"), 1);
        r.fPosaValorOpcio(L("FinsA"), 1);
        return int(mrOk);
    };
    {
        tZ72Opcions o = Opcions(L("KDFACPROVA01"));
        tZ72DestiLlista d = tZ72DestiLlistaPantalla;
        tZ72LISRDef::ExecutaDocument(classe, d, o);
        EXPECT_EQ(d, tZ72DestiLlistaCorrespondencia);
        EXPECT_EQ(o.fBuscaValorOpcio(L("{ImprimirRangoPaginas}")).toString(), L("1-1"));
        EXPECT_EQ(enviats.size(), 1);
        QFile::remove(o.fBuscaValorOpcio(L("{NombreFicheroTemporalCorrespondencia}")).toString());
    }
    // Without the progress window no question, no PDF, no mail.
    {
        tZ72Opcions o = Opcions(L("KDFACPROVA01"));
        o.fPosaValorOpcio(L("{MostrarOperacionEnProceso}"), L("N"));
        tZ72DestiLlista d = tZ72DestiLlistaPantalla;
        const int abans = preguntes;
        tZ72LISRDef::ExecutaDocument(classe, d, o);
        EXPECT_EQ(d, tZ72DestiLlistaCorrespondencia);
        EXPECT_EQ(preguntes, abans);
        EXPECT_EQ(enviats.size(), 1);
    }
    // A click on a frozen record keeps the preview and its document; "Volver Última Lista" shows it again,
    // and it goes once it ends another way.
    PreviewProva::Resultat = ResultatPreviewCongelada;
    {
        tZ72Opcions o = Opcions(L("KDFACPROVA01"));
        tZ72DestiLlista d = tZ72DestiLlistaPantalla;
        tZ72LISRDef::ExecutaDocument(classe, d, o);
        ASSERT_NE(GLOB().FinestraPreview(), nullptr);
        auto* p = dynamic_cast<PreviewProva*>(GLOB().FinestraPreview());
        ASSERT_NE(p, nullptr);
        EXPECT_NE(p->FDocument(), nullptr);
        const int mostrades = PreviewProva::Mostrades;
        PreviewProva::Resultat = 0;
        tZ72LISRDef::ContinuaPreviewAnterior(classe);
        EXPECT_EQ(PreviewProva::Mostrades, mostrades + 1);
        EXPECT_EQ(GLOB().FinestraPreview(), nullptr);
        tZ72LISRDef::ContinuaPreviewAnterior(classe);  // nothing kept: nothing shown
        EXPECT_EQ(PreviewProva::Mostrades, mostrades + 1);
    }
    // The designer button of the preview: the designer saves the document into DOCUMENTOS; the next run
    // reads the stored copy; saving again replaces its document and keeps its other columns.
    PreviewProva::Resultat = ResultatPreviewGenerador;
    GeneradorProva::NouTitol = L("Guardado por el generador");
    const auto ambDrets = [](tZ72Opcions o) {
        o.fPosaValorOpcio(OpcioDretLlista, 17401);
        o.fPosaValorOpcio(OpcioDretLlistesProgramables, 17404);
        return o;
    };
    // A run that names no rights (or whose rights are short) opens no designer and stores nothing.
    for (tZ72Acces programables : {AcTotal, AcLectura}) {
        SetConsultaNivellAcces([programables](int codi) { return codi == 17404 ? programables : AcTotal; });
        RespostesMissatges respostes({L("Aceptar")});
        tZ72Opcions o = programables == AcTotal ? Opcions(L("KDFACPROVA01")) : ambDrets(Opcions(L("KDFACPROVA01")));
        tZ72DestiLlista d = tZ72DestiLlistaPantalla;
        tZ72LISRDef::ExecutaDocument(classe, d, o);
        ASSERT_EQ(respostes.Textos.size(), 1);
        EXPECT_TRUE(respostes.Textos[0].contains(L("permiso"))) << respostes.Textos[0].toStdString();
        dal::Query q(*context.ConnexioComuLlistats(),
                     L("SELECT COUNT(*) FROM DOCUMENTOS WHERE D_GRUPO='KDFACPROVA' AND D_NOMBRE='KDFACPROVA01'"));
        ASSERT_TRUE(q.Open());
        EXPECT_EQ(q.Value(0).toInt(), 0);
    }
    SetConsultaNivellAcces([](int) { return AcTotal; });
    {
        tZ72Opcions o = ambDrets(Opcions(L("KDFACPROVA01")));
        tZ72DestiLlista d = tZ72DestiLlistaPantalla;
        tZ72LISRDef::ExecutaDocument(classe, d, o);
        EXPECT_EQ(d, tZ72DestiLlistaGenerador);
        EXPECT_EQ(o.fBuscaValorOpcio(L("{ListadoModificado}")).toString(), L("S"));
        dal::Query q(*context.ConnexioComuLlistats(),
                     L("SELECT D_USUARIO, D_DOCUMENTO FROM DOCUMENTOS WHERE D_GRUPO='KDFACPROVA' AND D_NOMBRE='KDFACPROVA01'"));
        ASSERT_TRUE(q.Open());
        ASSERT_FALSE(q.Eof());
        EXPECT_EQ(q.Value(0).toString().trimmed(), L("X"));
        EXPECT_TRUE(q.Value(1).toString().contains(L("Guardado por el generador")));
    }
    dal::Query marca(*context.ConnexioComuLlistats(), L("UPDATE DOCUMENTOS SET D_ACCESO='U' WHERE D_GRUPO='KDFACPROVA'"));
    ASSERT_TRUE(marca.Exec());
    GeneradorProva::NouTitol = L("Segunda version");
    {
        tZ72Opcions o = ambDrets(Opcions(L("KDFACPROVA01")));
        tZ72DestiLlista d = tZ72DestiLlistaGenerador;
        tZ72LISRDef::ExecutaDocument(classe, d, o);
        dal::Query q(*context.ConnexioComuLlistats(),
                     L("SELECT D_ACCESO, D_DOCUMENTO FROM DOCUMENTOS WHERE D_GRUPO='KDFACPROVA' AND D_NOMBRE='KDFACPROVA01'"));
        ASSERT_TRUE(q.Open());
        EXPECT_EQ(q.Value(0).toString(), L("U"));
        EXPECT_TRUE(q.Value(1).toString().contains(L("Segunda version")));
        EXPECT_TRUE(q.Value(1).toString().contains(L("Guardado por el generador")));  // read from the stored copy
    }
    // "{NoUsarFormatoModificado}": the built-in master, not the stored copy.
    {
        const QString pdf = QDir(root.path()).filePath(L("master.pdf"));
        tZ72Opcions o = Opcions(L("KDFACPROVA01"));
        o.fPosaValorOpcio(L("{NoUsarFormatoModificado}"), L("s"));
        o.fPosaValorOpcio(L("{NombreFicheroExportacion}"), pdf);
        tZ72DestiLlista d = tZ72DestiLlistaExporta;
        tZ72LISRDef::ExecutaDocument(classe, d, o);
        EXPECT_FALSE(TextPdf(pdf).contains(L("Segunda")));
    }
}

// A format holding "Descripción" and "€": the list engine writes every text as plain ASCII (other
// characters as #codes), so each way of storing it (the designer's save, the catalogue's copy
// under a new condition) and of reading it (the run, the catalogue's reader, the copy's source)
// gives back the same bytes on every engine, and the run prints the text as typed.
TEST_P(ExecucioLlistes, AFormatWithAccentsAndTheEuroComesBackAsWrittenThroughEveryPath)
{
    const QString titol = L("Descripción 12,50 €");
    const QString condicio = L("F_SERIE <> 'Descripción €'");
    dal::Connection& llistats = *context.ConnexioComuLlistats();
    const auto desat = [&](const QString& grup, const QString& nom) {
        dal::Query q(llistats, L("SELECT D_DOCUMENTO FROM DOCUMENTOS WHERE D_GRUPO=:G AND D_NOMBRE=:N"));
        q.SetParam(L("G"), grup);
        q.SetParam(L("N"), nom);
        if (!q.Open() || q.Eof())
            return QByteArray("<cap>");
        const QVariant v = q.Value(0);
        return v.typeId() == QMetaType::QByteArray ? v.toByteArray() : v.toString().toUtf8();
    };
    const auto ascii = [](const QByteArray& bytes) {
        return std::all_of(bytes.begin(), bytes.end(), [](char c) { return uchar(c) < 128; });
    };
    tLLDocument doc;
    tLLErrorLectura e;
    ASSERT_TRUE(LlegeixDocumentLlistat(doc, DocumentFactures(titol), nullptr, true, nullptr, &e)) << e.Text().toStdString();
    const QByteArray escrit = GravaDocumentLlistat(doc);
    ASSERT_TRUE(ascii(escrit));
    EXPECT_TRUE(escrit.contains("#243") && escrit.contains("#8364")) << escrit.constData();

    // The designer's save, as the engine stores it; the catalogue's reader.
    std::unique_ptr<tZ72LISRDef> def(classe.CreaObjecte());
    QString error;
    ASSERT_TRUE(def->GravaDocumentUsuari(&context, doc, L("KDFACPROVA01"), L("KDFACPROVA"), &error)) << error.toStdString();
    EXPECT_EQ(desat(L("KDFACPROVA"), L("KDFACPROVA01")), escrit);
    QByteArray llegit;
    ASSERT_TRUE(LlegeixFormatDocument(llistats, L("KDFACPROVA"), L("KDFACPROVA01"), llegit, &error)) << error.toStdString();
    EXPECT_EQ(llegit, escrit);
    // The run reads the stored copy and prints the title as typed.
    const QString pdf = QDir(root.path()).filePath(L("accents.pdf"));
    tZ72Opcions o = Opcions(L("KDFACPROVA01"));
    o.fPosaValorOpcio(L("{NombreFicheroExportacion}"), pdf);
    tZ72DestiLlista d = tZ72DestiLlistaExporta;
    tZ72LISRDef::ExecutaDocument(classe, d, o);
    ASSERT_TRUE(QFile::exists(pdf));
    const QString text = TextPdf(pdf);
    EXPECT_TRUE(text.contains(titol)) << text.toStdString();

    // The catalogue's copy under a new name and condition reads its source and writes the copy.
    ASSERT_TRUE(def->GravaDocumentUsuari(&context, doc, L("ORIGEN"), L("KD_PROG_LFAC"), &error)) << error.toStdString();
    tZ72PropietatsDocumentUsuari p;
    p.Grup = L("FAC");
    p.NomOriginal = L("ORIGEN");
    p.EsNou = true;
    p.Nom = L("COPIA");
    p.Condicio = condicio;
    tZ72ContextLlistes ctx{L("KD"), L("VQ"), L("X"), false};
    ASSERT_EQ(GravaDocumentUsuari(llistats, p, ctx, {}, &error), rdOk) << error.toStdString();
    const QByteArray copia = desat(L("KD_PROG_LFAC"), L("COPIA"));
    EXPECT_TRUE(ascii(copia));
    ASSERT_TRUE(LlegeixFormatDocument(llistats, L("KD_PROG_LFAC"), L("COPIA"), llegit, &error)) << error.toStdString();
    EXPECT_EQ(llegit, copia);
    tLLDocument copiat;
    ASSERT_TRUE(LlegeixDocumentLlistat(copiat, llegit, nullptr, true, nullptr, &e)) << e.Text().toStdString();
    EXPECT_EQ(copiat.CondicionFiltroUsuario, condicio);
    doc.CondicionFiltroUsuario = condicio;
    EXPECT_EQ(llegit, GravaDocumentLlistat(doc));
}

TEST_P(ExecucioLlistes, StoredDesignsBindTheirKeysAndKeepOthersListsFromNonSupervisors)
{
    tLLDocument doc;
    tLLErrorLectura e;
    ASSERT_TRUE(LlegeixDocumentLlistat(doc, DocumentFactures(L("O'Brien ' OR 1=1 --")), nullptr, true, nullptr, &e));
    std::unique_ptr<tZ72LISRDef> def(classe.CreaObjecte());
    QString error;
    // Quotes in the group and name are data, not SQL.
    ASSERT_TRUE(def->GravaDocumentUsuari(&context, doc, L("O'Brien ' OR 1=1 --"), L("KD_FMT_AC'U"), &error)) << error.toStdString();
    dal::Query q(*context.ConnexioComuLlistats(), L("SELECT COUNT(*) FROM DOCUMENTOS WHERE D_GRUPO=:G AND D_NOMBRE=:N"));
    q.SetParam(L("G"), L("KD_FMT_AC'U"));
    q.SetParam(L("N"), L("O'Brien ' OR 1=1 --"));
    ASSERT_TRUE(q.Open());
    EXPECT_EQ(q.Value(0).toInt(), 1);
    q.Close();
    // Another user's private list is not overwritten.
    dal::Query v(*context.ConnexioComuLlistats(),
                 L("INSERT INTO DOCUMENTOS (D_GRUPO, D_NOMBRE, D_ACCESO, D_USUARIO, D_DOCUMENTO) VALUES ('KD_FMT_ACCU','Suyo','V','OTRO','x')"));
    ASSERT_TRUE(v.Exec());
    EXPECT_FALSE(def->GravaDocumentUsuari(&context, doc, L("Suyo"), L("KD_FMT_ACCU"), &error));
    EXPECT_TRUE(error.contains(L("OTRO")));
    dal::Query r(*context.ConnexioComuLlistats(), L("SELECT D_DOCUMENTO FROM DOCUMENTOS WHERE D_GRUPO='KD_FMT_ACCU' AND D_NOMBRE='Suyo'"));
    ASSERT_TRUE(r.Open());
    EXPECT_EQ(r.Value(0).toString(), L("x"));
    r.Close();
    // A closed list database is a failure with its reason, never a silent loss.
    context.ConnexioComuLlistats()->Close();
    error.clear();
    EXPECT_FALSE(def->GravaDocumentUsuari(&context, doc, L("Nuevo"), L("KD_FMT_ACCU"), &error));
    EXPECT_FALSE(error.isEmpty());
}

// A preview and a designer that watch the document they are given and the printer it was prepared on.
struct PreviewVigilada : public PreviewProva {
    static inline bool AmbImpressora = false;
    void SetDocument(tLLDocument* d) override
    {
        PreviewProva::SetDocument(d);
        AmbImpressora = d != nullptr && d->Impressora != nullptr;
        vida::gPas = vida::gPasDocument = vida::gPasImpressora = 0;
        vida::gDocument = d;
        vida::gImpressora = d != nullptr ? static_cast<const void*>(d->Impressora) : nullptr;
    }
    // As the program's preview does on closing: the document forgets the printer it was shown with.
    int ShowModalInicial() override
    {
        const int r = PreviewProva::ShowModalInicial();
        if (Doc != nullptr)
            Doc->Impressora = nullptr;
        return r;
    }
};
struct GeneradorVigilat : public GeneradorProva {
    void SetDocument(tLLDocument* d) override
    {
        GeneradorProva::SetDocument(d);
        PreviewVigilada::AmbImpressora = d != nullptr && d->Impressora != nullptr;
        vida::gPas = vida::gPasDocument = vida::gPasImpressora = 0;
        vida::gDocument = d;
        vida::gImpressora = d != nullptr ? static_cast<const void*>(d->Impressora) : nullptr;
    }
    bool ShowModal() override { return false; }
};

// A run given no printer builds one from the user's settings; the document it prepares points at that
// printer and asks it, as it goes, whether a job is open. The printer is therefore freed after the
// document, whichever screen the run ends on.
TEST_P(ExecucioLlistes, TheRunsOwnPrinterIsFreedAfterTheDocumentThatPointsAtIt)
{
    DestinsLlista().CreaPreview = [] { return new PreviewVigilada; };
    DestinsLlista().CreaGenerador = [] { return new GeneradorVigilat; };
    PreviewProva::Resultat = 0;
    for (const tZ72DestiLlista desti : {tZ72DestiLlistaPantalla, tZ72DestiLlistaGenerador}) {
        SCOPED_TRACE(int(desti));
        PreviewVigilada::AmbImpressora = false;
        vida::gPasDocument = vida::gPasImpressora = 0;
        tZ72Opcions o = Opcions(L("KDFACPROVA01"));
        // The designer opens only for a run that names the rights it goes by.
        o.fPosaValorOpcio(OpcioDretLlista, 17401);
        o.fPosaValorOpcio(OpcioDretLlistesProgramables, 17404);
        tZ72DestiLlista d = desti;
        tZ72LISRDef::ExecutaDocument(classe, d, o);
        vida::gDocument = nullptr;
        vida::gImpressora = nullptr;
        ASSERT_TRUE(PreviewVigilada::AmbImpressora);
        EXPECT_GT(vida::gPasDocument.load(), 0);
        EXPECT_GT(vida::gPasImpressora.load(), 0);
        EXPECT_LT(vida::gPasDocument.load(), vida::gPasImpressora.load());
    }
}

EMPRESA_PROVA_MOTORS(ExecucioLlistes);

}  // namespace
