// The report-list window on a company of every engine: a group of 12 fixed reports seen by two users and the
// supervisor, format marks, deleting a modified format with all its product variants, user lists created,
// renamed and deleted through the properties dialog, and the customer group of the menu.
#include "EmpresaProva.h"
#include "EsperaEvents.h"
#include "KD.Llistes.Clients.h"
#include "Z72.Controls.Boto.h"
#include "Z72.Controls.Edit.h"
#include "Z72.Controls.InfoImpreLlista.h"
#include "Z72.Core.Data.h"
#include "Z72.Finestres.Dlg.h"
#include "Z72.Finestres.Llistats.h"
#include "Z72.Finestres.Tractament.h"
#include "Z72.Util.System.h"

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QTest>
#include <QTableWidget>
#include <QTextEdit>
#include <QTimer>

namespace {

using empresaprova::EmpresaProva;

// A fixed report with one title question.
class TProvaLlistaF : public tZ72LISRDef {
public:
    using tZ72LISRDef::tZ72LISRDef;
    QString NomClasse() const override { return QStringLiteral("TProvaLlistaF"); }
    tZ72LisrDefArrayObjecteFormulari DefineixPreguntes(tZ72DadesDeThread*) override
    {
        tZ72DialegDefObjecteFormulari t;
        t.Tipus = tZ72DialegDefTipusObjecteTitol;
        t.TexteLabelSenseTag = QStringLiteral("Informe de prueba");
        return {t};
    }
};

// A fixed report with one text question.
class TProvaPreguntaF : public tZ72LISRDef {
public:
    using tZ72LISRDef::tZ72LISRDef;
    QString NomClasse() const override { return QStringLiteral("TProvaPreguntaF"); }
    tZ72LisrDefArrayObjecteFormulari DefineixPreguntes(tZ72DadesDeThread*) override
    {
        tZ72DialegDefObjecteFormulari q;
        q.Tipus = tZ72DialegDefTipusObjecteEdit;
        q.Name = QStringLiteral("Desde");
        q.TexteLabelSenseTag = QStringLiteral("Desde");
        q.Longitud = 10;
        return {q};
    }
};

// A fixed report with a pair of questions on one row, the second at its own column.
class TProvaParellaF : public tZ72LISRDef {
public:
    using tZ72LISRDef::tZ72LISRDef;
    QString NomClasse() const override { return QStringLiteral("TProvaParellaF"); }
    tZ72LisrDefArrayObjecteFormulari DefineixPreguntes(tZ72DadesDeThread*) override
    {
        tZ72DialegDefObjecteFormulari primer;
        primer.Tipus = tZ72DialegDefTipusObjecteEdit;
        primer.Name = QStringLiteral("Desde");
        primer.TexteLabelSenseTag = QStringLiteral("Desde la fecha");
        primer.Longitud = 8;
        tZ72DialegDefObjecteFormulari segon = primer;
        segon.Name = QStringLiteral("Hasta");
        segon.TexteLabelSenseTag = QStringLiteral("hasta la fecha");
        segon.JuntAmbObjecteAnterior = true;
        segon.CoordenadaX = 403;
        return {primer, segon};
    }
};

constexpr int kGrup = 99000, kProgramables = 99001, kPrimerInforme = 99010;

QString ClasseFixa(int i) { return QStringLiteral("TKDCL%1FXF").arg(QChar(u'A' + i)); }

class CatalegDotzeF : public tZ72LlistDEFF {
public:
    tZ72PropietatsGrupLlistes DefineixPropietatsGrupLlistes() override
    {
        tZ72PropietatsGrupLlistes p;
        p.NumTagMenu = kGrup;
        p.NumTagCaption = 17400;
        p.NumTagProgramables = kProgramables;
        p.Color = 0x57A05;
        return p;
    }
    tZ72ArrayDefLlistesFixes DefineixArrayLlistesFixes() override
    {
        tZ72ArrayDefLlistesFixes r;
        for (int i = 0; i < 12; ++i)
            r.append({ClasseFixa(i), kPrimerInforme + i, 0, i == 11 ? QStringLiteral("U") : QString()});
        return r;
    }
    tZ72ArrayDefLlistesUsuari DefineixArrayLlistesUsuari() override { return {{QString(), QStringLiteral("CLI"), 17401, false}}; }
    tZ72ArrayDefGraficsUsuari DefineixArrayGraficsUsuari() override { return {{QStringLiteral("CLI"), 17403}}; }
};

// Answers the properties dialog with a name (none: Esc) and message boxes with a button.
class Respostes {
public:
    Respostes(QStringList noms, QStringList botons) : fNoms(std::move(noms)), fBotons(std::move(botons))
    {
        fTimer.setInterval(5);
        QObject::connect(&fTimer, &QTimer::timeout, [this] { Respon(); });
        fTimer.start();
    }
    QStringList Missatges;

private:
    void Respon()
    {
        QWidget* w = QApplication::activeModalWidget();
        if (!w || !w->isVisible() || w == fDarrer)
            return;
        if (auto* f = qobject_cast<TZ72TRARF*>(w)) {
            fDarrer = w;
            const QString nom = fNoms.isEmpty() ? QString() : fNoms.takeFirst();
            auto* edit = f->FinestraOpcions->findChild<tZ72Edit*>(QStringLiteral("Nombre"));
            // Clicks are queued: a box the click opens is answered by the next tick.
            if (nom.isNull() || !edit) {
                QMetaObject::invokeMethod(f->BotoESC, "click", Qt::QueuedConnection);
                return;
            }
            edit->setText(nom);
            QMetaObject::invokeMethod(f->BotoINT, "click", Qt::QueuedConnection);
        } else if (auto* d = qobject_cast<TZ72DLGF*>(w)) {
            fDarrer = w;
            Missatges << d->Texto->toPlainText();
            const QString boto = fBotons.isEmpty() ? QStringLiteral("Cancelar") : fBotons.takeFirst();
            auto* b = d->findChild<tZ72BotoLlarg*>(boto);
            if (b && b->isVisible())
                QMetaObject::invokeMethod(b, "click", Qt::QueuedConnection);
            else
                QMetaObject::invokeMethod(d, "reject", Qt::QueuedConnection);
        }
    }
    QStringList fNoms, fBotons;
    QTimer fTimer;
    QPointer<QWidget> fDarrer;
};

class FinestraLlistats : public EmpresaProva {
protected:
    void SetUp() override
    {
        EmpresaProva::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        for (int i = 0; i < 12; ++i)
            RegistraClasseLlista(ClasseLlista<TProvaLlistaF>(ClasseFixa(i)));
        InstallaLlistesProgramables();
        // Report 5 is closed to everybody.
        SetConsultaNivellAcces([](int codi) { return codi == kPrimerInforme + 4 ? AcNingun : AcTotal; });
    }
    void TearDown() override
    {
        if (TZ72LLISTF* f = TZ72LLISTF::Finestra())
            delete f;
        EmpresaProva::TearDown();
    }
    dal::Connection& Llistats() { return *context.ConnexioComuLlistats(); }
    void Document(const QString& grup, const QString& nom, const QString& acces, const QString& usuari)
    {
        dal::Query q(Llistats(), QStringLiteral("INSERT INTO DOCUMENTOS (D_GRUPO,D_NOMBRE,D_ACCESO,D_USUARIO,D_DOCUMENTO) "
                                                "VALUES (:G,:N,:A,:U,:D)"));
        q.SetParam(QStringLiteral("G"), grup);
        q.SetParam(QStringLiteral("N"), nom);
        q.SetParam(QStringLiteral("A"), acces);
        q.SetParam(QStringLiteral("U"), usuari);
        q.SetParam(QStringLiteral("D"), QStringLiteral("object tLLDocument\r\n  CondicionFiltroUsuario = 'C_EMPRESA?'\r\n"
                                                       "  object tLLInforme\r\n    SQL = 'SELECT C_NUMERO FROM KDCLI'\r\n"
                                                       "  end\r\nend\r\n"));
        ASSERT_TRUE(q.Exec()) << q.LastError().message.toStdString();
    }
    int Compta(const QString& where)
    {
        dal::Query q(Llistats(), QStringLiteral("SELECT COUNT(*) FROM DOCUMENTOS WHERE ") + where);
        EXPECT_TRUE(q.Open()) << q.LastError().message.toStdString();
        return q.Value(0).toInt();
    }
    static QStringList Columna(const QTableWidget* r, int c)
    {
        QStringList l;
        for (int i = 0; i < r->rowCount(); ++i)
            l << (!r->item(i, c) ? QString()
                  : r->item(i, c)->data(Qt::UserRole).isValid() ? r->item(i, c)->data(Qt::UserRole).toString()
                                                                 : r->item(i, c)->text());
        return l;
    }
    TZ72LLISTF* Obre(const QString& usuari)
    {
        if (TZ72LLISTF* f = TZ72LLISTF::Finestra())
            delete f;
        // "S" is the installation's supervisor; "SE" a member of the company's "Supervisor" group.
        context.SetLUsuari(usuari);
        context.SetEsSupervisorReal(usuari == QLatin1String("S"));
        glob->NomGrupAcces = usuari == QLatin1String("S") || usuari == QLatin1String("SE") ? QStringLiteral("Supervisor")
                                                                                           : QStringLiteral("Predeterminado");
        TZ72LLISTF::MostraGrupLlistes(std::make_unique<CatalegDotzeF>());
        TZ72LLISTF* f = TZ72LLISTF::Finestra();
        if (f != nullptr) {
            f->resize(1000, 700);
            EXPECT_TRUE(testsupport::ActivaFinestra(f)) << "the window did not become active";
            QCoreApplication::processEvents();
        }
        return f;
    }
    static int Fila(const QTableWidget* r, const QString& nom)
    {
        return int(Columna(r, 1).indexOf(nom));
    }
};

TEST_P(FinestraLlistats, TwelveFixedReportsForTwoUsersAndTheSupervisor)
{
    Document(QStringLiteral("KDCLAFX"), QStringLiteral("KDCLAFX01"), QString(), QStringLiteral("U"));
    Document(QStringLiteral("VQCLAFX"), QStringLiteral("KDCLAFX01"), QString(), QStringLiteral("U"));
    Document(QStringLiteral("VQCLBFX"), QStringLiteral("KDCLBFX01"), QString(), QStringLiteral("U"));
    Document(QStringLiteral("KDCLLFX"), QStringLiteral("KDCLLFX01"), QString(), QStringLiteral("U"));
    Document(QStringLiteral("KD_PROG_LCLI"), QStringLiteral("Privada de U"), QStringLiteral("V"), QStringLiteral("U"));
    Document(QStringLiteral("KD_PROG_LCLI"), QStringLiteral("Lectura de U"), QStringLiteral("R"), QStringLiteral("U"));
    Document(QStringLiteral("KD_PROG_LCLI"), QStringLiteral("Comun de R"), QStringLiteral("U"), QStringLiteral("R"));
    Document(QStringLiteral("KD_PROG_GCLI"), QStringLiteral("Grafico de U"), QStringLiteral("V"), QStringLiteral("U"));

    TZ72LLISTF* f = Obre(QStringLiteral("R"));
    ASSERT_NE(f, nullptr);
    ASSERT_FALSE(GLOB().EsSupervisor());
    // Labels and marks.
    QStringList etiquetes;
    for (const QString& t : Columna(f->ReixaFixes, 0))
        etiquetes << t.section(u' ', 0, 0);
    EXPECT_EQ(etiquetes.join(u','), QStringLiteral("1,2,3,4,5,6,7,8,9,A,B,C"));
    EXPECT_EQ(Columna(f->ReixaFixes, 1).join(u','), QStringLiteral("*,*,,,,,,,,,,U"));
    EXPECT_FALSE(f->ReixaFixes->item(4, 0)->flags() & Qt::ItemIsEnabled);
    // R sees U's read-only list as "r", not U's private list nor chart.
    EXPECT_EQ(Columna(f->ReixaLProg, 1).mid(1).join(u','), QStringLiteral("Comun de R,Lectura de U"));
    EXPECT_EQ(Columna(f->ReixaLProg, 4).join(u','), QStringLiteral(",U,r"));
    EXPECT_EQ(f->ReixaGProg->rowCount(), 1);

    // Keys: "B" selects the eleventh report; "5" the closed one is not chosen.
    f->ReixaFixes->setFocus();
    f->SeleccionaFila(f->ReixaFixes, 0);
    int tecla = Qt::Key_B;
    f->FormKeyDown(tecla, Qt::NoModifier);
    EXPECT_EQ(f->ReixaFixes->currentRow(), 10);
    tecla = Qt::Key_5;
    f->FormKeyDown(tecla, Qt::NoModifier);
    EXPECT_EQ(f->ReixaFixes->currentRow(), 10);

    // The mark: "*" to "N" and back; a run with "N" leaves the modified format out.
    f->SeleccionaFila(f->ReixaFixes, 0);
    ASSERT_NE(f->DefinicioFinestraActual(), nullptr);
    EXPECT_TRUE(f->BotoMarca->isEnabled());
    EXPECT_TRUE(f->BotoSUP->isEnabled());
    f->BotonsClick(f->BotoMarca);
    EXPECT_EQ(f->ReixaFixes->item(0, 1)->text(), QStringLiteral("N"));
    EXPECT_EQ(f->OpcionsExecucio(f->BotoFIN).fBuscaValorOpcio(QStringLiteral("{NoUsarFormatoModificado}")).toString(),
              QStringLiteral("S"));
    f->BotonsClick(f->BotoMarca);
    EXPECT_EQ(f->ReixaFixes->item(0, 1)->text(), QStringLiteral("*"));
    EXPECT_FALSE(f->OpcionsExecucio(f->BotoFIN).ExisteixOpcio(QStringLiteral("{NoUsarFormatoModificado}")));
    f->SeleccionaFila(f->ReixaFixes, 11);
    EXPECT_FALSE(f->BotoMarca->isEnabled());
    EXPECT_FALSE(f->BotoSUP->isEnabled());

    // Deleting the modified format of report 1 removes every product variant.
    f->SeleccionaFila(f->ReixaFixes, 0);
    {
        Respostes r({}, {QStringLiteral("Aceptar")});
        f->BotonsClick(f->BotoSUP);
        EXPECT_EQ(r.Missatges.size(), 1);
    }
    EXPECT_EQ(Compta(QStringLiteral("D_GRUPO LIKE '%CLAFX'")), 0);
    EXPECT_EQ(Compta(QStringLiteral("D_GRUPO='VQCLBFX'")), 1);
    EXPECT_EQ(Columna(f->ReixaFixes, 1).join(u','), QStringLiteral(",*,,,,,,,,,,U"));

    // U's read-only list: neither deleted nor redesigned by R.
    f->ReixaLProg->setFocus();
    f->SeleccionaFila(f->ReixaLProg, Fila(f->ReixaLProg, QStringLiteral("Lectura de U")));
    EXPECT_FALSE(f->BotoSUP->isEnabled());
    EXPECT_FALSE(f->LlistatSeleccionatEsRectificablePerDretsAcces());
    f->SeleccionaFila(f->ReixaLProg, 0);  // the master row
    EXPECT_FALSE(f->BotoSUP->isEnabled());
    EXPECT_TRUE(f->BotoINS->isEnabled());
    f->SeleccionaFila(f->ReixaLProg, Fila(f->ReixaLProg, QStringLiteral("Comun de R")));
    EXPECT_TRUE(f->BotoSUP->isEnabled());
    {
        Respostes r({}, {QStringLiteral("Aceptar")});
        f->BotonsClick(f->BotoSUP);
    }
    EXPECT_EQ(Compta(QStringLiteral("D_NOMBRE='Comun de R'")), 0);
    EXPECT_EQ(Fila(f->ReixaLProg, QStringLiteral("Comun de R")), -1);
    EXPECT_EQ(f->ReixaLProg->rowCount(), 2);

    // U sees its private list and chart; the installation's supervisor sees them too, a company's supervisor not.
    f = Obre(QStringLiteral("U"));
    EXPECT_EQ(Columna(f->ReixaLProg, 1).mid(1).join(u','), QStringLiteral("Lectura de U,Privada de U"));
    EXPECT_EQ(f->ReixaGProg->rowCount(), 2);
    f = Obre(QStringLiteral("SE"));
    ASSERT_TRUE(GLOB().EsSupervisor());
    EXPECT_EQ(Fila(f->ReixaLProg, QStringLiteral("Privada de U")), -1);
    f = Obre(QStringLiteral("S"));
    ASSERT_TRUE(GLOB().EsSupervisor());
    EXPECT_EQ(f->ReixaLProg->rowCount(), 3);
    f->ReixaLProg->setFocus();
    f->SeleccionaFila(f->ReixaLProg, Fila(f->ReixaLProg, QStringLiteral("Lectura de U")));
    EXPECT_TRUE(f->BotoSUP->isEnabled());
    f->grab().save(QStringLiteral("/tmp/quorva-llistats-%1.png").arg(int(GetParam())));
}

TEST_P(FinestraLlistats, WithoutAccessToAnyFixedReportTheirGridIsOffAndNoQuestionsShow)
{
    SetConsultaNivellAcces([](int codi) {
        return codi >= kPrimerInforme && codi < kPrimerInforme + 12 ? AcNingun : AcTotal;
    });
    TZ72LLISTF* f = Obre(QStringLiteral("U"));
    ASSERT_NE(f, nullptr);
    EXPECT_FALSE(f->ReixaFixes->isEnabled());
    EXPECT_EQ(f->ReixaFixes->rowCount(), 12);
    EXPECT_TRUE(f->ReixaLProg->isEnabled());
    EXPECT_EQ(f->ReixaActiva(), f->ReixaLProg);
    // Keys do not choose a closed report.
    int tecla = Qt::Key_3;
    f->FormKeyDown(tecla, Qt::NoModifier);
    EXPECT_EQ(f->ReixaActiva(), f->ReixaLProg);
    // Without the user-programmed node the other grids are off too.
    SetConsultaNivellAcces([](int codi) { return codi == kGrup ? AcTotal : AcNingun; });
    f = Obre(QStringLiteral("U"));
    ASSERT_NE(f, nullptr);
    EXPECT_FALSE(f->ReixaLProg->isEnabled());
    EXPECT_FALSE(f->ReixaGProg->isEnabled());
    EXPECT_FALSE(f->FinestraOpcions->isVisible());
    EXPECT_EQ(f->DefinicioFinestraActual(), nullptr);
}

TEST_P(FinestraLlistats, UserListsAreCreatedRenamedAndDeletedFromTheCustomerGroup)
{
    context.SetLUsuari(QStringLiteral("U"));
    MostraLlistatsClients();
    TZ72LLISTF* f = TZ72LLISTF::Finestra();
    ASSERT_NE(f, nullptr);
    f->resize(1000, 700);
    EXPECT_TRUE(testsupport::ActivaFinestra(f)) << "the window did not become active";
    EXPECT_EQ(f->ReixaFixes->rowCount(), 0);
    EXPECT_EQ(Columna(f->ReixaLProg, 0).join(u','), QStringLiteral("0,1"));
    EXPECT_EQ(f->ReixaGProg->rowCount(), 1);
    // The master list's questions come from the condition of its built-in format.
    f->ReixaLProg->setFocus();
    f->SeleccionaFila(f->ReixaLProg, 0);
    ASSERT_NE(f->DefinicioFinestraActual(), nullptr);
    QStringList noms;
    for (QWidget* w : f->FinestraOpcions->findChildren<QWidget*>())
        noms << w->objectName();
    EXPECT_TRUE(noms.contains(QStringLiteral("_PREGUSU1_"))) << noms.join(u',').toStdString();

    // New list from the master: a name with "master" is refused first, then a good one is stored.
    {
        Respostes r({QStringLiteral("Mi Master"), QStringLiteral("Clientes de O'Brien")}, {QStringLiteral("Aceptar")});
        ASSERT_TRUE(f->BotoINS->isEnabled());
        f->NouProgramable();
        ASSERT_TRUE(testsupport::Espera([&] { return Compta(QStringLiteral("D_GRUPO='KD_PROG_LCLI'")) == 1; }, 5000))
            << r.Missatges.join(u'|').toStdString();
    }
    EXPECT_NE(Fila(f->ReixaLProg, QStringLiteral("Clientes de O'Brien")), -1);
    EXPECT_EQ(f->ReixaLProg->item(f->ReixaLProg->currentRow(), 1)->text(), QStringLiteral("Clientes de O'Brien"));
    // Rename it.
    {
        Respostes r({QStringLiteral("Clientes renombrados")}, {});
        f->PropietatsProgramable();
    }
    EXPECT_EQ(Compta(QStringLiteral("D_NOMBRE='Clientes renombrados'")), 1);
    EXPECT_EQ(Fila(f->ReixaLProg, QStringLiteral("Clientes de O'Brien")), -1);
    // A chart, then both deleted.
    f->ReixaGProg->setFocus();
    f->SeleccionaFila(f->ReixaGProg, 0);
    {
        Respostes r({QStringLiteral("Clientes por localidad")}, {QStringLiteral("Aceptar")});
        f->NouProgramable();
    }
    EXPECT_EQ(Compta(QStringLiteral("D_GRUPO='KD_PROG_GCLI'")), 1);
    f->SeleccionaFila(f->ReixaGProg, Fila(f->ReixaGProg, QStringLiteral("Clientes por localidad")));
    {
        Respostes r({}, {QStringLiteral("Aceptar")});
        f->BotonsClick(f->BotoSUP);
    }
    f->ReixaLProg->setFocus();
    f->SeleccionaFila(f->ReixaLProg, Fila(f->ReixaLProg, QStringLiteral("Clientes renombrados")));
    {
        Respostes r({}, {QStringLiteral("Aceptar")});
        f->BotonsClick(f->BotoSUP);
    }
    EXPECT_EQ(Compta(QStringLiteral("1=1")), 0);
    EXPECT_EQ(f->ReixaLProg->rowCount(), 2);
    EXPECT_EQ(f->ReixaGProg->rowCount(), 1);
}

// The current row of the active grid is the selection while that grid has the focus and the group colour's
// pale tint while it has not; the fixed reports' captions sit on the inactive-field colours, greyed where the
// report is closed to the user. Checked on the colours the window gives and on the painted grids.
TEST_P(FinestraLlistats, TheCurrentRowIsTheSelectionOrThePaleTintAndClosedReportsAreGreyed)
{
    TZ72LLISTF* f = Obre(QStringLiteral("U"));
    ASSERT_NE(f, nullptr);
    const QColor tint = QColorDeTColor(DonaColorClar(0x57A05));
    const QColor fons = QColorDeTColor(GLOB().InactiuFonsColor), lletra = QColorDeTColor(GLOB().InactiuFontColor);
    const QColor gris = QGuiApplication::palette().color(QPalette::Disabled, QPalette::Text);
    const QColor ressaltat = QGuiApplication::palette().color(QPalette::HighlightedText);
    ASSERT_NE(fons, tint);
    struct Cas {
        const char* focus;  // "fixes", "lprog" or "boto" (the focus away from the grids)
        QTableWidget* reixa;
        int fila, columna;
        bool seleccionada;
        QColor fons, lletra;
    };
    const Cas casos[] = {
        {"fixes", f->ReixaFixes, 1, 0, true, fons, ressaltat},
        {"fixes", f->ReixaFixes, 2, 0, false, fons, lletra},
        {"fixes", f->ReixaFixes, 4, 0, false, fons, gris},
        {"fixes", f->ReixaFixes, 2, 1, false, {}, {}},
        {"fixes", f->ReixaLProg, 0, 1, false, {}, {}},
        {"boto", f->ReixaFixes, 1, 0, false, tint, lletra},
        {"boto", f->ReixaFixes, 1, 1, false, tint, {}},
        {"boto", f->ReixaFixes, 2, 0, false, fons, lletra},
        {"lprog", f->ReixaLProg, 0, 1, true, {}, {}},
        {"lprog", f->ReixaFixes, 1, 0, false, fons, lletra},
        {"boto", f->ReixaLProg, 0, 1, false, tint, {}},
        {"boto", f->ReixaLProg, 1, 1, false, {}, {}},
    };
    for (const Cas& c : casos) {
        const QString focus = QString::fromLatin1(c.focus);
        if (focus == QLatin1String("fixes")) {
            f->ReixaFixes->setFocus();
            f->SeleccionaFila(f->ReixaFixes, 1);
        } else if (focus == QLatin1String("lprog")) {
            f->ReixaLProg->setFocus();
            f->SeleccionaFila(f->ReixaLProg, 0);
        } else {
            f->BotoESC->setFocus();
        }
        QCoreApplication::processEvents();
        const tZ72ColorsCeldaLlistes r = f->ObtePropietatsCelda(c.reixa, c.fila, c.columna);
        const std::string on = (focus + QStringLiteral(" %1 %2,%3").arg(c.reixa->objectName()).arg(c.fila).arg(c.columna)).toStdString();
        EXPECT_EQ(r.Seleccionada, c.seleccionada) << on;
        EXPECT_EQ(r.Fons, c.fons) << on;
        EXPECT_EQ(r.Lletra, c.lletra) << on;
    }
    // Painted: the user grid's current row in the tint, a fixed caption on the inactive-field background.
    ASSERT_FALSE(f->ReixaLProg->hasFocus());
    ASSERT_EQ(f->ReixaActiva(), f->ReixaLProg);
    const auto color = [](QTableWidget* r, int fila, int columna) {
        const QRect cela = r->visualRect(r->model()->index(fila, columna));
        const QImage imatge = r->viewport()->grab().toImage();
        return imatge.pixelColor(cela.right() - 3, cela.center().y());
    };
    EXPECT_EQ(color(f->ReixaLProg, 0, 1), tint);
    EXPECT_EQ(color(f->ReixaFixes, 2, 0), fons);
    // The fixed grid's current row, no longer the active grid's, shows no selection in its mark column.
    EXPECT_EQ(color(f->ReixaFixes, 1, 1), f->ReixaFixes->palette().color(QPalette::Base));
}

// A question edit holding the focus gives up its validation when the fixed grid takes the mouse, or when the
// arrows hand the focus back to the grid: leaving the question does not validate it.
// On a window narrower than the questions need, the lists give up width so that the second
// question of a pair shows whole inside the conditions panel; a wide window keeps the halves.
TEST_P(FinestraLlistats, APairOfQuestionsShowsWholeOnANarrowWindow)
{
    RegistraClasseLlista(ClasseLlista<TProvaParellaF>(ClasseFixa(0)));
    TZ72LLISTF* f = Obre(QStringLiteral("U"));
    ASSERT_NE(f, nullptr);
    f->SeleccionaFila(f->ReixaFixes, 0);
    QCoreApplication::processEvents();
    auto* hasta = f->FinestraOpcions->findChild<tZ72Edit*>(QStringLiteral("Hasta"));
    ASSERT_NE(hasta, nullptr);
    for (const int ample : {872, 1000, 1366}) {
        f->resize(ample, 697);
        QCoreApplication::processEvents();
        EXPECT_LE(hasta->geometry().right(), f->FinestraOpcions->width()) << ample;
        EXPECT_GE(f->Marc->width(), 300) << ample;
    }
    EXPECT_GE(f->Marc->width(), (1366 - 20) / 2 - 1);
}

TEST_P(FinestraLlistats, AQuestionGivesUpItsValidationWhenTheGridTakesTheFocus)
{
    for (int i = 0; i < 4; ++i)
        RegistraClasseLlista(ClasseLlista<TProvaPreguntaF>(ClasseFixa(i)));
    TZ72LLISTF* f = Obre(QStringLiteral("U"));
    ASSERT_NE(f, nullptr);
    struct Cas {
        const char* com;
        int filaInicial, filaFinal;
    };
    const Cas casos[] = {{"clic", 0, 2}, {"avall", 0, 1}, {"amunt", 2, 1}};
    for (const Cas& c : casos) {
        f->ReixaFixes->setFocus();
        f->SeleccionaFila(f->ReixaFixes, c.filaInicial);
        QCoreApplication::processEvents();
        auto* edit = f->FinestraOpcions->findChild<tZ72Edit*>(QStringLiteral("Desde"));
        ASSERT_NE(edit, nullptr) << c.com;
        int validacions = 0;
        edit->OnValida = [&validacions](tZ72Edit*, QString&, bool) {
            ++validacions;
            return false;
        };
        edit->setFocus();
        edit->setText(QStringLiteral("x"));
        QCoreApplication::processEvents();
        ASSERT_TRUE(edit->hasFocus()) << c.com;
        const QString com = QString::fromLatin1(c.com);
        if (com == QLatin1String("clic")) {
            const QRect cela = f->ReixaFixes->visualRect(f->ReixaFixes->model()->index(c.filaFinal, 0));
            // Through the window, as the desktop delivers a press.
            QWidget* dalt = f->ReixaFixes->window();
            QTest::mouseClick(dalt->windowHandle(), Qt::LeftButton, {}, f->ReixaFixes->viewport()->mapTo(dalt, cela.center()));
        } else {
            int tecla = com == QLatin1String("avall") ? Qt::Key_Down : Qt::Key_Up;
            f->FormKeyDown(tecla, Qt::NoModifier);
            EXPECT_EQ(tecla, 0) << c.com;
        }
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        EXPECT_EQ(validacions, 0) << c.com;
        EXPECT_TRUE(f->ReixaFixes->hasFocus()) << c.com;
        EXPECT_EQ(f->ReixaFixes->currentRow(), c.filaFinal) << c.com;
    }
    // A press elsewhere in the window leaves the question's validation in place.
    f->ReixaFixes->setFocus();
    f->SeleccionaFila(f->ReixaFixes, 0);
    auto* edit = f->FinestraOpcions->findChild<tZ72Edit*>(QStringLiteral("Desde"));
    ASSERT_NE(edit, nullptr);
    edit->OnValida = [](tZ72Edit*, QString&, bool) { return true; };
    edit->setFocus();
    QTest::mouseClick(f->window()->windowHandle(), Qt::LeftButton, {}, f->Titol->mapTo(f->window(), f->Titol->rect().center()));
    EXPECT_TRUE(static_cast<bool>(edit->OnValida));
}

EMPRESA_PROVA_MOTORS(FinestraLlistats);

}  // namespace
