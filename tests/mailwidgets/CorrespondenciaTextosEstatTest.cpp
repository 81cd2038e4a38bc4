// The correspondence window's "Textos" and "Estado" pages offscreen: folders and texts through
// the name dialog's process, the remembered folder, a new text copying the current one, a text
// used as the message, a search, a text deleted while being edited; the state grid of the user's
// own sendings, send again, the list of sendings through its report to PDF and the sending
// thumbnail.
#include "EmpresaProva.h"
#include "Z72.Controls.DBGrid.h"
#include "Z72.Controls.EditorRTF.h"
#include "Z72.Core.Glob.h"
#include "Z72.Correu.DetallCorrespondencia.h"
#include "Z72.Correu.Spooler.h"
#include "Z72.Finestres.h"
#include "Z72.Operacions.Correspondencia.Estat.h"
#include "Z72.Operacions.Correspondencia.Estat_B.h"
#include "Z72.Operacions.Correspondencia.LlistaEnviaments.h"
#include "Z72.Operacions.Correspondencia.Textos.h"
#include "Z72.Operacions.Correspondencia.h"
#include "Z72.Correu.Marques.h"
#include "Z72.Correu.EditAdjunts.h"
#include "Z72.Controls.InfoImpre.h"
#include "Z72.Controls.Boto.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QTimer>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QScrollArea>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>

using empresaprova::EmpresaProva;

namespace {

QByteArray Rtf(const char* text) { return QByteArray("{\\rtf1\\ansi ") + text + "\\par}"; }

void Espera()
{
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
}

class PaginesCorrespondencia : public EmpresaProva {
protected:
    void SetUp() override
    {
        EmpresaProva::SetUp();
        ASSERT_TRUE(context.ObraBDTextesiAnnexes());
        ASSERT_TRUE(context.ObraBDCorrespondencia());
        context.ConnexioTextesiAnnexes().ExecSQL(L("DELETE FROM TEXTOS"));
        context.ConnexioCorrespondencia().ExecSQL(L("DELETE FROM SPOOLER"));
        context.ConnexioCorrespondencia().Commit();
        ASSERT_TRUE(context.ConnexioComu().ExecSQL(
            L("UPDATE USUARIOS SET U_E_MAIL='yo@quorva.test', U_SMTP_S='smtp.yo:587', U_SMTP_U='yo' WHERE U_CODIGO=:U"),
            {{L("U"), context.LUsuari()}}));
        context.ConnexioComu().Commit();
        context.fOmpleValorsTaulaUSU(context.LUsuari());
        GLOB().SetFinestraPrincipal(&fPrincipal);
        TZ72Correspondencia::OnMissatge = [this](int id, const QString&) { fMissatges << id; return 6; };
        tZ72PaginaTextosCorrespondencia::OnMissatge = [this](int id, const QString&) {
            fMissatges << id;
            return fResposta;
        };
        tZ72PaginaEstatCorrespondencia::OnMissatge = [this](int id, const QString&) { fMissatges << id; return 1; };
        // The name dialog answers through its own process, as its confirm button runs it.
        tZ72PaginaTextosCorrespondencia::OnPreguntaNom = [this](const tZ72Opcions& o, tZ72Opcions& r) {
            tZ72CorrespondenciaPreguntesNomDocument d;
            fDefinicio = d.DefineixPreguntes(&context, o);
            tZ72ParemetresProces p;
            p.Thread = &context;
            p.Opcions = o;
            p.Opcions.fPosaValorOpcio(L("nombre"), fNom);
            p.Opcions.fPosaValorOpcio(L("Acceso"), fAcces);
            d.ExecutaProces(p);
            fDialeg = p;
            r = p.Opcions;
            return p.Resultat == rp_Ok;
        };
        tZ72PaginaTextosCorrespondencia::OnEditaTexte = [this](QByteArray& rtf, const QString&) {
            if (fEnEditar)
                fEnEditar();
            if (fEditat.isEmpty())
                return false;
            rtf = fEditat;
            return true;
        };
    }
    void TearDown() override
    {
        Tanca();
        tZ72PaginaTextosCorrespondencia::OnMissatge = nullptr;
        tZ72PaginaTextosCorrespondencia::OnPreguntaNom = nullptr;
        tZ72PaginaTextosCorrespondencia::OnEditaTexte = nullptr;
        tZ72PaginaTextosCorrespondencia::OnPreguntesCerca = nullptr;
        tZ72PaginaTextosCorrespondencia::OnFitxerExportar = nullptr;
        tZ72PaginaEstatCorrespondencia::OnMissatge = nullptr;
        tZ72PaginaEstatCorrespondencia::OnLlista = nullptr;
        TZ72DetallCorrespondencia::OnPreview = nullptr;
        TZ72Correspondencia::OnMissatge = nullptr;
        GLOB().SetFinestraPrincipal(nullptr);
        EmpresaProva::TearDown();
    }
    TZ72Correspondencia* Obre(QWidget* pagina)
    {
        TZ72Correspondencia::Envia(QString(), -1, QString(), QString(), {}, {});
        auto* f = TZ72Correspondencia::Finestra();
        f->resize(1000, 640);
        f->show();
        f->PageControl->setCurrentWidget(pagina ? pagina : f->TabTextos);
        Espera();
        return f;
    }
    TZ72Correspondencia* ObreTextos()
    {
        TZ72Correspondencia::Envia(QString(), -1, QString(), QString(), {}, {});
        auto* f = TZ72Correspondencia::Finestra();
        f->resize(1000, 640);
        f->show();
        f->PageControl->setCurrentWidget(f->TabTextos);
        Espera();
        return f;
    }
    void Tanca()
    {
        if (auto* f = TZ72Correspondencia::Finestra())
            delete f;
    }
    tZ72PaginaTextosCorrespondencia* Textos() { return TZ72Correspondencia::Finestra()->TabTextos->findChild<tZ72PaginaTextosCorrespondencia*>(); }
    tZ72PaginaEstatCorrespondencia* Estat() { return TZ72Correspondencia::Finestra()->TabEstat->findChild<tZ72PaginaEstatCorrespondencia*>(); }
    QString Cami()
    {
        auto* p = Textos();
        return p->DonaCamiCarpeta(p->DonaNodeSeleccionat()).join(u'/');
    }
    void Selecciona(const char* cami) { Textos()->TreeCarpetes->setCurrentItem(Textos()->NodeDeCami(L(cami).split(u'/'), true)); }
    void Captura(QWidget* w, const QString& nom)
    {
        const QString dir = QDir(QCoreApplication::applicationDirPath()).filePath(L("screens"));
        QDir().mkpath(dir);
        w->grab().save(QDir(dir).filePath(nom + L(".png")));
    }
    void Spooler(int id, const char* estat, const char* usuari, const QString& assumpte, const QByteArray& rtf,
                 const char* serie = "N")
    {
        QByteArray arxiu;
        ASSERT_TRUE(CodificaZIPEnvio(rtf, true, {}, arxiu));
        ASSERT_TRUE(context.ConnexioCorrespondencia().ExecSQL(
            L("INSERT INTO SPOOLER (S_ID,S_ESTADO,S_DIAHORA,S_DIAHORAO,S_SERIE,S_REINT,S_CODUSU,S_RPERSONA,S_E_MAIL,"
              "S_SMTP_S,S_SMTP_U,S_SMTP_C,S_DTIPO,S_DADDR,S_DEMPRESA,S_ASUNTO,S_MENSAJE) VALUES (:ID,:E,'20240315093005',"
              "'20240315093005',:S,1,:U,:U,'otro@quorva.test','smtp.otro:25','otro','','E','d@quorva.test','Bar Luis',:A,:M)"),
            {{L("ID"), id}, {L("E"), L(estat)}, {L("S"), L(serie)}, {L("U"), L(usuari)}, {L("A"), assumpte}, {L("M"), arxiu}}));
        context.ConnexioCorrespondencia().Commit();
    }
    QWidget fPrincipal;
    QList<int> fMissatges;
    int fResposta = 6;
    QString fNom, fAcces = L("U");
    QByteArray fEditat;
    std::function<void()> fEnEditar;
    tZ72ParemetresProces fDialeg;
    tZ72LisrDefArrayObjecteFormulari fDefinicio;
};

TEST_P(PaginesCorrespondencia, FoldersTextsAndTheRememberedFolder)
{
    ObreTextos();
    auto* p = Textos();
    ASSERT_TRUE(p);
    EXPECT_EQ(p->TreeCarpetes->topLevelItemCount(), 1);
    // Five levels, each made under the one before; a sixth is not offered.
    for (const char* n : {"Clientes", "D'Arc", "Nivel3", "Nivel4", "Nivel5"}) {
        fNom = L(n);
        p->NovaCarpeta();
        EXPECT_EQ(fDialeg.Resultat, rp_Ok) << n;
    }
    EXPECT_EQ(Cami(), L("Clientes/D'Arc/Nivel3/Nivel4/Nivel5"));
    EXPECT_FALSE(p->PotCrearSubcarpeta(p->DonaNodeSeleccionat()));
    // The dialog: a folder name of 15 characters, a text name of 80; a duplicate keeps it open on 916.
    EXPECT_EQ(fDefinicio.at(1).LongitudMaxima, 15);
    Selecciona("Clientes");
    fNom = L("D'Arc");
    p->NovaCarpeta();
    EXPECT_EQ(fDialeg.Resultat, rp_ContinuaPreguntes);
    EXPECT_EQ(fDialeg.DialegDescripcio.toInt(), 916);
    EXPECT_EQ(Cami(), L("Clientes"));
    // Texts: the second starts with the content of the first.
    fNom = L("Carta de bienvenida");
    fEditat = Rtf("Estimado cliente: bienvenido.");
    p->NouTexte();
    EXPECT_EQ(fDefinicio.at(1).LongitudMaxima, 80);
    fEditat.clear();
    fNom = L("Copia");
    p->NouTexte();
    EXPECT_EQ(p->BackEnd().DonaContingutTexte(L("Copia"), {L("Clientes")}), Rtf("Estimado cliente: bienvenido."));
    EXPECT_EQ(p->ReixaTextos->rowCount(), 2);
    fNom = QString(81, u'x');
    p->NouTexte();
    EXPECT_EQ(fDialeg.DialegDescripcio.toInt(), 95400);
    // Saving a text deleted meanwhile is reported.
    p->ReixaTextos->setCurrentCell(1, 0);
    fEditat = Rtf("cambio");
    fEnEditar = [&] { context.ConnexioTextesiAnnexes().ExecSQL(L("DELETE FROM TEXTOS WHERE X_NOMBRE='Copia'")); };
    fMissatges.clear();
    p->EditaTexte();
    EXPECT_EQ(fMissatges, QList<int>{95403});
    fEnEditar = nullptr;
    Captura(TZ72Correspondencia::Finestra(), L("textos"));

    // The deepest folder is remembered from one opening to the next.
    Selecciona("Clientes/D'Arc/Nivel3/Nivel4/Nivel5");
    Tanca();
    ObreTextos();
    EXPECT_EQ(Cami(), L("Clientes/D'Arc/Nivel3/Nivel4/Nivel5"));
    // Renamed since: the root.
    Selecciona("Clientes/D'Arc");
    fNom = L("Renombrada");
    Textos()->PropietatsCarpeta();
    EXPECT_EQ(fDialeg.Resultat, rp_Ok);
    Selecciona("Clientes/Renombrada/Nivel3/Nivel4/Nivel5");
    ASSERT_EQ(Cami(), L("Clientes/Renombrada/Nivel3/Nivel4/Nivel5"));
    // Stored under the new name; a stale document names the old one.
    Tanca();
    context.ConnexioTextesiAnnexes().ExecSQL(L("UPDATE TEXTOS SET X_CARPETA2='Otra' WHERE X_CARPETA2='Renombrada'"));
    ObreTextos();
    EXPECT_EQ(Cami(), L(""));
}

TEST_P(PaginesCorrespondencia, ATextAsTheMessageAndTheSearch)
{
    tZ72Correspondencia_B b(&context);
    tZ72OperacioTextos o;
    const auto alta = [&](bool carpeta, const QStringList& cami, const char* nom, const QByteArray& rtf = {}) {
        o = {};
        o.Carpeta = carpeta;
        o.Operacio = L("alta");
        o.Cami = cami;
        o.Nom = L(nom);
        ASSERT_EQ(b.ExecutaOperacio(o), rtt_Ok) << nom;
        if (!carpeta) {
            ASSERT_TRUE(b.GravaContingutTexte(L(nom), cami, rtf));
        }
    };
    alta(true, {}, "A");
    alta(true, {L("A")}, "A1");
    alta(true, {}, "B");
    alta(false, {L("A")}, "Nota", Rtf("Pedido de hola grande mundo"));
    alta(false, {L("A"), L("A1")}, "Oferta", Rtf("hola mundo"));
    alta(false, {L("B")}, "Hola", Rtf("x"));
    auto* f = ObreTextos();
    auto* p = Textos();
    tZ72PaginaTextosCorrespondencia::OnPreguntesCerca = [](QString& v, bool& sub, bool& cont) {
        v = L("hola*mundo");
        sub = true;
        cont = true;
        return true;
    };
    p->TreeCarpetes->setCurrentItem(p->TreeCarpetes->topLevelItem(0));
    p->BotoF3Click();
    EXPECT_EQ(Cami(), L("A"));
    EXPECT_EQ(p->NomTexte(), L("Nota"));
    EXPECT_TRUE(p->CercaTXT_Seguent());
    EXPECT_EQ(Cami(), L("A/A1"));
    EXPECT_EQ(p->NomTexte(), L("Oferta"));
    fMissatges.clear();
    EXPECT_FALSE(p->CercaTXT_Seguent());  // "Hola" holds no "mundo"
    EXPECT_EQ(fMissatges, QList<int>{120});
    EXPECT_TRUE(p->CercaTXT_Anterior());
    EXPECT_EQ(p->NomTexte(), L("Nota"));
    p->BotoF3Click();
    EXPECT_FALSE(p->Cerca().Activa());
    // Used in a sending: the empty message takes it, the subject the name, and the page changes.
    fResposta = 6;
    p->UsaTexte();
    EXPECT_TRUE(f->EMissatge->DonaText().contains(L("hola grande mundo")));
    EXPECT_EQ(f->EAsunto->text(), L("Nota"));
    EXPECT_EQ(f->PageControl->currentWidget(), f->TabEnvios);
    // With a message written, the text goes as an attachment.
    f->PageControl->setCurrentWidget(f->TabTextos);
    Espera();
    Selecciona("A/A1");
    p->UsaTexte();
    ASSERT_EQ(f->EAdjuntar->Count(), 1);
    EXPECT_EQ(f->EAdjuntar->Llista().GetAdjunt(0).FitxersAdjunts.value(0).NomOutlook, L("Oferta.RTF"));
}

// A text exported to a file: written whole, or, when the disc fills up half way, not at all: the
// file that was there stays as it was and the user is told.
TEST_P(PaginesCorrespondencia, AnExportedTextIsWrittenWholeOrNotAtAll)
{
    tZ72Correspondencia_B b(&context);
    tZ72OperacioTextos o;
    o.Operacio = L("alta");
    o.Nom = L("Carta");
    ASSERT_EQ(b.ExecutaOperacio(o), rtt_Ok);
    const QByteArray rtf = Rtf(QByteArray(100000, 'x').constData());
    ASSERT_TRUE(b.GravaContingutTexte(L("Carta"), {}, rtf));
    ObreTextos();
    auto* p = Textos();
    ASSERT_EQ(p->NomTexte(), L("Carta"));
    QTemporaryDir dir;
    const QString fitxer = dir.filePath(L("Carta.RTF"));
    const auto llegeix = [&] {
        QFile f(fitxer);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    {
        QFile f(fitxer);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("ANTERIOR");
    }
    // The disc fills up once the file is chosen: no file of this process may grow past 4 KiB.
    struct rlimit antic {};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &antic), 0);
    const auto senyal = std::signal(SIGXFSZ, SIG_IGN);
    tZ72PaginaTextosCorrespondencia::OnFitxerExportar = [&](const QString&) {
        struct rlimit limit = antic;
        limit.rlim_cur = 4096;
        setrlimit(RLIMIT_FSIZE, &limit);
        return fitxer;
    };
    fMissatges.clear();
    p->ExportaTexte();
    setrlimit(RLIMIT_FSIZE, &antic);
    std::signal(SIGXFSZ, senyal);
    EXPECT_EQ(fMissatges, QList<int>{993});
    EXPECT_EQ(llegeix(), QByteArray("ANTERIOR"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{L("Carta.RTF")});
    // With room on the disc, the whole text.
    tZ72PaginaTextosCorrespondencia::OnFitxerExportar = [&](const QString&) { return fitxer; };
    fMissatges.clear();
    p->ExportaTexte();
    tZ72PaginaTextosCorrespondencia::OnFitxerExportar = nullptr;
    EXPECT_TRUE(fMissatges.isEmpty());
    EXPECT_EQ(llegeix(), rtf);
}

TEST_P(PaginesCorrespondencia, TheStatePage)
{
    const QString u = context.LUsuari();
    Spooler(1, "O", u.toUtf8().constData(), L("Pedido 7"), Rtf("Su pedido 7 ha salido."));
    Spooler(2, "S", u.toUtf8().constData(), DonaMarcaAssumpteCorreu(2) + L("x"), Rtf("copia"));
    Spooler(3, "A", "OTRO", L("Ajeno"), Rtf("ajeno"));
    auto* f = ObreTextos();
    f->PageControl->setCurrentWidget(f->TabEstat);
    Espera();
    auto* p = Estat();
    ASSERT_TRUE(p);
    const bool supervisor = GLOB().EsSupervisor();
    EXPECT_EQ(p->ReixaEstado->Model()->rowCount(), supervisor ? 3 : 2);
    // The row in error, sent again: "A", the current user's account and address.
    for (int fila = 0; fila < p->ReixaEstado->Model()->rowCount(); ++fila) {
        p->ReixaEstado->SetFilaActiva(fila);
        if (p->IDActual() == 1)
            break;
    }
    ASSERT_EQ(p->IDActual(), 1);
    EXPECT_TRUE(f->Boto2LinA->isEnabled());
    EXPECT_TRUE(f->Boto2LinC->isEnabled());
    f->Boto2LinDetall->click();
    Espera();
    EXPECT_EQ(p->Detall->Renderitzacions, 1);
    Captura(f, L("estado"));
    p->Boto2LinAClick();
    dal::Query q(context.ConnexioCorrespondencia(),
                 L("SELECT S_ESTADO,S_DIAHORA,S_SMTP_S,S_E_MAIL FROM SPOOLER WHERE S_ID=1"));
    ASSERT_TRUE(q.Open());
    EXPECT_EQ(q.Value(0).toString().trimmed(), L("A"));
    EXPECT_TRUE(q.Value(1).toString().trimmed().isEmpty());
    EXPECT_EQ(q.Value(2).toString().trimmed(), L("smtp.yo:587"));
    EXPECT_EQ(q.Value(3).toString().trimmed(), L("yo@quorva.test"));
    q.Close();
    context.ConnexioCorrespondencia().Commit();
    // The list button opens the list window with its questions: the boxes wait for the choice.
    int caixes = -1, activades = -1;
    QTimer::singleShot(300, [&] {
        QWidget* w = QApplication::activeModalWidget();
        if (!w)
            return;
        w->resize(720, 480);
        Captura(w, L("llista-envios"));
        caixes = activades = 0;
        for (const char* nom : {"Enviando", "NoContesta", "Enviado", "Pendiente", "Error", "Comunica", "Cancelado"})
            if (auto* c = w->findChild<QWidget*>(L(nom))) {
                ++caixes;
                activades += c->isEnabled() ? 1 : 0;
            }
        if (auto* d = qobject_cast<QDialog*>(w))
            d->reject();
        else
            w->close();
    });
    f->BotoF4->click();
    EXPECT_EQ(caixes, 7);
    EXPECT_EQ(activades, 0);
    // The list button hands the list of sendings to the list window under its operation code.
    QString classe;
    int codi = 0;
    tZ72PaginaEstatCorrespondencia::OnLlista = [&](const tZ72ClasseLlista& c, int n) {
        classe = c.Nom;
        codi = n;
    };
    f->BotoF4->click();
    EXPECT_EQ(classe, L("tZ72CorrespondenciaLlista"));
    EXPECT_EQ(codi, 1044);
    // The list of sendings through its stored report, read back from the PDF. Row 2 was sent on
    // 15/03; row 3, another user's, is made cancelled without a time (row 1 is with the sender).
    ASSERT_TRUE(context.ConnexioCorrespondencia().ExecSQL(L("UPDATE SPOOLER SET S_ESTADO='Z',S_DIAHORA='' WHERE S_ID=3")));
    context.ConnexioCorrespondencia().Commit();
    const QString marcat = AssumpteMostrat(DonaMarcaAssumpteCorreu(2) + L("x"));
    struct Cas {
        const char* Respostes;  // "Seleccion" and the boxes ticked
        QStringList Hi, NoHi;
    };
    const Cas casos[] = {
        {"0", {L("Pedido 7"), L("Ajeno"), marcat, L("15/03 09:30"), L("Sin fecha"), L("Anulado"), L("Enviado")},
         {DonaMarcaAssumpteCorreu(2)}},
        {"1 Enviado", {marcat, L("Enviado")}, {L("Ajeno"), L("Anulado")}},
        {"1 Cancelado Pendiente", {L("Ajeno"), L("Anulado"), L("Sin fecha")}, {marcat}},
        {"1", {}, {L("Pedido 7"), L("Ajeno"), marcat}},
    };
    QTemporaryDir dir;
    for (const Cas& c : casos) {
        SCOPED_TRACE(c.Respostes);
        const QStringList r = L(c.Respostes).split(u' ');
        tZ72Opcions o;
        o.fPosaValorOpcio(L("Seleccion"), r.at(0));
        for (const QString& caixa : r.mid(1))
            o.fPosaValorOpcio(caixa, L("S"));
        const QString pdf = dir.filePath(L("llista.pdf"));
        QFile fitxer(pdf);
        ASSERT_TRUE(fitxer.open(QIODevice::WriteOnly | QIODevice::Truncate));
        const bool escrit = EscriuLlistaEnviaments(o, fitxer);
        fitxer.close();
        EXPECT_EQ(escrit, !c.Hi.isEmpty());
        if (!escrit)
            continue;
        QProcess t;
        t.start(L("pdftotext"), {L("-layout"), pdf, L("-")});
        ASSERT_TRUE(t.waitForFinished(10000));
        const QString text = QString::fromUtf8(t.readAllStandardOutput());
        EXPECT_TRUE(text.contains(L("Listado de envíos"))) << text.toStdString();
        for (const QString& h : c.Hi)
            EXPECT_TRUE(text.contains(h)) << h.toStdString() << "\n" << text.toStdString();
        for (const QString& h : c.NoHi)
            EXPECT_FALSE(text.contains(h)) << h.toStdString() << "\n" << text.toStdString();
    }
}

// The bar as the user sees it, button by button: "-" hidden, "d" disabled, "e" enabled, in the
// order Config, A, B, C, D, detail, F2, F3, F4, INS, SUP, INI, FIN, INT.
QString Barra(TZ72Correspondencia* f)
{
    QString r;
    for (QWidget* b : std::initializer_list<QWidget*>{f->BotoConfig, f->Boto2LinA, f->Boto2LinB, f->Boto2LinC, f->Boto2LinD,
                                                      f->Boto2LinDetall, f->BotoF2, f->BotoF3, f->BotoF4, f->BotoINS,
                                                      f->BotoSUP, f->BotoINI, f->BotoFIN, f->BotoINT})
        r += b->isHidden() ? u'-' : b->isEnabled() ? u'e' : u'd';
    return r;
}

// Every page drives the one bar of the window: what shows, what may be pressed, the captions, and
// the keys and clicks reach the page showing.
TEST_P(PaginesCorrespondencia, OneBarForEveryPage)
{
    const QString u = context.LUsuari();
    const bool supervisor = GLOB().EsSupervisor();
    tZ72Correspondencia_B b(&context);
    for (const QStringList& cami : {QStringList{}, QStringList{L("A")}, QStringList{L("A"), L("B")},
                                    QStringList{L("A"), L("B"), L("C")}, QStringList{L("A"), L("B"), L("C"), L("D")}}) {
        tZ72OperacioTextos o;
        o.Carpeta = true;
        o.Operacio = L("alta");
        o.Cami = cami;
        o.Nom = QString(QChar(char16_t(u'A' + cami.size())));
        ASSERT_EQ(b.ExecutaOperacio(o), rtt_Ok);
    }
    // A private text of the user's own: editable, deletable only by a supervisor.
    tZ72OperacioTextos t;
    t.Operacio = L("alta");
    t.Cami = {L("A")};
    t.Nom = L("Carta");
    t.Acces = L("V");
    ASSERT_EQ(b.ExecutaOperacio(t), rtt_Ok);
    ASSERT_TRUE(b.GravaContingutTexte(L("Carta"), {L("A")}, Rtf("Hola")));
    Spooler(1, "A", u.toUtf8().constData(), L("Pendiente"), Rtf("uno"));
    Spooler(2, "S", u.toUtf8().constData(), L("Enviado"), Rtf("dos"));
    Spooler(3, "O", u.toUtf8().constData(), L("Error"), Rtf("tres"));

    auto* f = ObreTextos();
    QApplication::setActiveWindow(f);
    auto* p = Textos();
    const QString sup = supervisor ? L("e") : L("d");
    // Texts: the root in the tree holds no text; a text row enables its commands; a folder five
    // levels deep takes no subfolder.
    p->TreeCarpetes->setFocus();
    Selecciona("A/B/C/D");
    Espera();
    ASSERT_TRUE(p->TreeCarpetes->hasFocus());
    EXPECT_EQ(Barra(f), L("d----ddedeeddd"));
    Selecciona("A/B/C/D/E");
    Espera();
    EXPECT_EQ(Barra(f), L("d----ddeddeddd"));
    Selecciona("A");
    p->ReixaTextos->setFocus();
    p->ReixaTextos->setCurrentCell(0, 0);
    Espera();
    EXPECT_EQ(Barra(f), L("e----eeeee") + sup + L("dee"));
    EXPECT_TRUE(f->InfoImpre->isVisible());
    EXPECT_EQ(f->Boto2LinDetall->text(), L("Ver texto"));
    // The bar's F2 uses the text in a sending (the empty message takes it).
    fResposta = 6;
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F2);
    EXPECT_EQ(f->PageControl->currentWidget(), f->TabEnvios);
    EXPECT_TRUE(f->EMissatge->DonaText().contains(L("Hola")));
    // The sending page: kind and mode, no row commands nor the state buttons; F2 on the number
    // is the customers' file, which this user may not open here.
    EXPECT_EQ(Barra(f).mid(0, 7), L("de--e-d"));
    EXPECT_EQ(f->Boto2LinA->text(), L("E-mail / Carta"));

    // The state page: what each row may do.
    f->PageControl->setCurrentWidget(f->TabEstat);
    Espera();
    auto* e = Estat();
    ASSERT_EQ(e->ReixaEstado->Model()->rowCount(), 3);
    EXPECT_FALSE(f->InfoImpre->isVisible());
    EXPECT_EQ(f->Boto2LinA->text(), L("Enviar de nuevo"));
    EXPECT_EQ(f->Boto2LinD->text(), L("Ver en serie"));
    const struct {
        int ID;
        const char* Barra;
    } files[] = {{1, "dddeee"}, {2, "deedee"}, {3, "deeeee"}};
    for (const auto& c : files) {
        for (int fila = 0; fila < e->ReixaEstado->Model()->rowCount(); ++fila) {
            e->ReixaEstado->SetFilaActiva(fila);
            if (e->IDActual() == c.ID)
                break;
        }
        Espera();
        EXPECT_EQ(Barra(f), L(c.Barra) + L("eeed") + sup + L("dee")) << c.ID;
    }
    // The detail and its zoom keys, the mode switch, the sort.
    EXPECT_TRUE(f->FerGran->isHidden());
    f->Boto2LinDetall->click();
    Espera();
    EXPECT_FALSE(f->FerGran->isHidden());
    e->ReixaEstado->setFocus();
    const double zoom = e->Detall->fZoomDetallEnvio;
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Plus);
    EXPECT_EQ(e->Detall->fZoomDetallEnvio, zoom + 10);
    f->BotoF2->click();
    EXPECT_TRUE(e->ReixaEstado->ColumnesOrdenades().startsWith(u'-'));
    f->Boto2LinD->click();
    Espera();
    EXPECT_TRUE(f->fEnvioEnSerie);
    EXPECT_EQ(e->ReixaEstado->Model()->rowCount(), 0);
    EXPECT_EQ(f->Boto2LinD->text(), L("Ver individuales"));
    Captura(f, L("estado-barra"));
}

// Opened from the menu, the window looks for the user's sendings that need attention and shows
// them on "Estado", single-mode ones first; opened to write it stays on the sending page.
TEST_P(PaginesCorrespondencia, OpeningShowsTheSendingsThatNeedAttention)
{
    const bool supervisor = GLOB().EsSupervisor();
    const QByteArray u = context.LUsuari().toUtf8();
    struct Cas {
        const char* Files;  // state, series flag and owner ("*": the user) of each row
        bool Envia;         // opened to write
        bool Estat, Serie;
    } casos[] = {
        {"", false, false, false},
        {"S N *,A N *,Z S *,@ S *", false, false, false},
        {"O N *,M S *", false, true, false},
        {"N S *,S N *", false, true, true},
        {"O N *", true, false, false},
        {"M N OTRO", false, supervisor, false},
    };
    for (const Cas& c : casos) {
        SCOPED_TRACE(c.Files);
        Tanca();
        context.ConnexioCorrespondencia().ExecSQL(L("DELETE FROM SPOOLER"));
        context.ConnexioCorrespondencia().Commit();
        int id = 0;
        for (const QString& fila : L(c.Files).split(u',', Qt::SkipEmptyParts)) {
            const QStringList v = fila.split(u' ');
            const QByteArray usuari = v.at(2) == L("*") ? u : v.at(2).toUtf8();
            Spooler(++id, v.at(0).toUtf8().constData(), usuari.constData(), L("Asunto"), Rtf("x"),
                    v.at(1).toUtf8().constData());
        }
        if (c.Envia)
            TZ72Correspondencia::Envia(QString(), -1, QString(), QString(), {}, {});
        else
            MostraCorrespondencia();
        auto* f = TZ72Correspondencia::Finestra();
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(f->PageControl->currentWidget(), c.Estat ? f->TabEstat : f->TabEnvios);
        EXPECT_EQ(f->fEnvioEnSerie, c.Serie);
        if (c.Estat) {
            f->resize(1000, 640);
            f->show();
            Espera();
            EXPECT_GT(Estat()->ReixaEstado->Model()->rowCount(), 0);
            EXPECT_TRUE(f->Boto2LinA->isVisible());
        }
    }
}

// The list's questions: the title, the frame, the choice, seven state boxes enabled by the
// choice in three rows, and the report it computes.
TEST(LlistaEnviaments, Questions)
{
    tZ72CorrespondenciaLlista l;
    const auto q = l.DefineixPreguntes(nullptr);
    ASSERT_EQ(q.size(), 13);
    QStringList noms, tags;
    for (const auto& o : q) {
        noms << o.Name;
        tags << QString::number(o.Tag);
        if (o.Tipus == tZ72DialegDefTipusObjecteCheckBox) {
            EXPECT_FALSE(o.CheckBoxValorPredefinitNoChecked) << "unticked at first";
            EXPECT_EQ(o.FormulaEnabled, L("Seleccion.itemindex=1"));
        }
    }
    EXPECT_EQ(noms.join(u','), L(",,Seleccion,Enviando,NoContesta,Enviado,,Pendiente,Error,,Comunica,Cancelado,"));
    EXPECT_EQ(tags.join(u','), L("3900,3910,3901,3902,3903,3904,0,3905,3906,0,3907,3908,0"));
    EXPECT_EQ(q.at(6).Tipus, tZ72DialegDefTipusObjecteLabel);
    EXPECT_TRUE(q.at(9).JuntAmbObjecteAnterior);
    EXPECT_EQ(q.at(10).CoordenadaX, 160);
    EXPECT_EQ(q.at(1).LiniesDinsMarc, 10);
    EXPECT_EQ(q.at(12).Tipus, tZ72DialegDefTipusObjecteCalculNomLlistat);
    EXPECT_EQ(q.at(12).CalculNomInforme, L("Z72CorrLlist"));
}

// The text search questions and how their answers reach the search.
TEST(CercaTextos, QuestionsAndAnswers)
{
    TZ72CorrespondenciaCercaTextos d;
    const auto q = d.DefineixPreguntes(nullptr);
    ASSERT_EQ(q.size(), 4);
    EXPECT_EQ(q.at(1).Name, L("BuscarEn"));
    EXPECT_EQ(q.at(1).Tipus, tZ72DialegDefTipusObjecteRadioGroup);
    EXPECT_EQ(q.at(2).Name, L("Subcarpetas"));
    EXPECT_TRUE(q.at(2).CheckBoxValorPredefinitNoChecked) << "ticked at first";
    EXPECT_EQ(q.at(3).Name, L("Valor"));
    struct Cas {
        const char *on, *sub, *valor;
        bool ok, subdirs, contingut;
    } casos[] = {
        {"0", "true", " hola ", true, true, false},
        {"1", "false", "hola*mundo", true, false, true},
        {"1", "true", "   ", false, true, true},
    };
    for (const Cas& c : casos) {
        tZ72Opcions r;
        r.fPosaValorOpcio(L("BuscarEn"), L(c.on));
        r.fPosaValorOpcio(L("Subcarpetas"), L(c.sub));
        r.fPosaValorOpcio(L("Valor"), L(c.valor));
        QString valor;
        bool subdirs = false, contingut = false;
        EXPECT_EQ(TZ72CorrespondenciaCercaTextos::LlegeixRespostes(r, valor, subdirs, contingut), c.ok) << c.valor;
        EXPECT_EQ(valor, L(c.valor).trimmed());
        EXPECT_EQ(subdirs, c.subdirs) << c.sub;
        EXPECT_EQ(contingut, c.contingut) << c.on;
    }
}

TEST(DetallCorrespondencia, RendersOncePerNumberAndZooms)
{
    TZ72DetallCorrespondencia d;
    d.resize(500, 600);
    int previews = 0;
    TZ72DetallCorrespondencia::OnPreview = [&](int) { ++previews; };
    d.PreviewEnvioImatgeClick();  // before any sending
    EXPECT_EQ(previews, 0);
    d.Mostra(-1, nullptr);
    Espera();
    EXPECT_EQ(d.Renderitzacions, 0);
    EXPECT_EQ(d.ID, 0);
    // Two quick calls render the number current when the first message arrives, once.
    d.Mostra(5, nullptr);
    d.Mostra(6, nullptr);
    Espera();
    EXPECT_EQ(d.Renderitzacions, 1);
    EXPECT_EQ(d.fUltimIDCarregataDetallEnvio, 6);
    d.Mostra(6, nullptr);
    Espera();
    EXPECT_EQ(d.Renderitzacions, 1);
    d.PreviewEnvioImatgeClick();
    EXPECT_EQ(previews, 1);
    TZ72DetallCorrespondencia::OnPreview = nullptr;
    // Zoom steps and their bounds.
    d.fZoomDetallEnvio = 195;
    d.FerGran();
    EXPECT_EQ(d.fZoomDetallEnvio, 200);
    d.FerGran();
    EXPECT_EQ(d.fZoomDetallEnvio, 200);
    d.fZoomDetallEnvio = 15;
    d.FerPetit();
    EXPECT_EQ(d.fZoomDetallEnvio, 10);
    d.fZoomDetallEnvio = 110;
    d.Colloca(true);
    EXPECT_EQ(d.PreviewEnvioConteImatge->size(), QSize(873, 1235));
    // Offsets: centred when there is room, none under 18 pixels.
    struct Cas {
        int amplada, esquerra;
    } casos[] = {{500, 51}, {420, 0}};
    for (const Cas& c : casos) {
        d.fZoomDetallEnvio = 50;
        d.resize(c.amplada, 600);
        d.Colloca(false);
        EXPECT_EQ(d.PreviewEnvioConteImatge->width(), 397);
        EXPECT_EQ(d.PreviewEnvioConteImatge->x(), c.esquerra) << c.amplada;
    }
}

INSTANTIATE_TEST_SUITE_P(Motors, PaginesCorrespondencia,
                         ::testing::Values(empresaprova::Motor::FirebirdIncrustat, empresaprova::Motor::MySQL),
                         empresaprova::NomMotor);

}  // namespace
