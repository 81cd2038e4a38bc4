// The users and terminal settings windows over the common database of every engine: new users
// with their defaults and an initial password, copies by reference, renaming, protected
// supervisors, passwords hashed (initial ones changed at the first login) and mail passwords
// encrypted, the logged-in user's changes taking effect at once, and a user
// who is not a supervisor kept to his own row. Message boxes are answered from the test.
#include "EsperaEvents.h"
#include "RespostesMissatges.h"
#include "EmpresaProva.h"
#include "Z72.Controls.Boto.h"
#include "Z72.Controls.Combo.h"
#include "Z72.Controls.Descripcio.h"
#include "Z72.Controls.Edit.h"
#include "Z72.Controls.PageControl.h"
#include "Z72.Controls.RadioGroup.h"
#include "Z72.Core.BDLock.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.Glob.h"
#include "Z72.Core.Taula.h"
#include "Z72.Finestres.Dlg.h"
#include "Z72.Util.Hooks.h"
#include "Z72.Defs.DretsAcces.h"
#include "Z72.Operacions.IdentificaUsuari.h"
#include "Z72.Operacions.IdentificaUsuari_B.h"
#include "Z72.Operacions.MantenimentTerminals.h"
#include "Z72.Operacions.MantenimentUsuaris.h"
#include "Z72.Operacions.MantenimentUsuaris_B.h"
#include "Z72.Operacions.UsuarisValors.h"
#include "Z72.Util.Clau.h"
#include "Z72.Util.Secrets.h"

#include <QApplication>
#include <QLabel>
#include <QTextEdit>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QToolButton>

using empresaprova::EmpresaProva;

namespace {

using Dialegs = RespostesMissatges;


// Builds, opens and shows a window; parVariable follows it (a window may close itself while
// its tables open).
template <class T>
T* ObreFinestra(int codi, QPointer<TZ72MANTRF>& parVariable)
{
    auto* f = new T(nullptr, codi, tZ72Opcions());
    parVariable = f;
    f->ExecutaFormCreate();
    f->resize(1024, 740);
    f->show();
    f->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(f));
    tZ72MissatgeEvent obra(WM_ObraTaules);
    QCoreApplication::sendEvent(f, &obra);
    Processa();
    return f;
}

void EscriuCodi(TZ72MANTRF* f, const QString& codi)
{
    f->Codi->setFocus();
    Processa();
    f->Codi->setText(codi);
    QTest::keyClick(f->Codi, Qt::Key_Return);
    Processa();
}

void Escriu(tZ72Edit* e, const QString& text)
{
    e->setFocus();
    Processa();
    e->setText(text);
    Processa();
}

// Codes of this test's users (the common database may be shared by other tests).
const QStringList kCodis = {QStringLiteral("QUREF"), QStringLiteral("QUNOU"), QStringLiteral("QUSUP"),
                            QStringLiteral("QUALT"), QStringLiteral("QURENOM"), QStringLiteral("QUCOP")};

class Usuaris : public EmpresaProva {
protected:
    void SetUp() override
    {
        EmpresaProva::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        SetFitxerClauInstallacio(root.file(QStringLiteral("private/quorva.key")));
        SetConsultaNivellAcces([](int) { return AcTotal; });
        // The users window is the installation's supervisor's.
        context.SetEsSupervisorReal(true);
        Esborra();
        // A supervisor and a reference user with printers, icons, devices and mail.
        Comu(QStringLiteral("INSERT INTO USUARIOS (U_CODIGO, U_NOMBRE, U_SUPER, U_CLAVE) VALUES ('QUSUP', 'JEFE', 'S', :C)"),
             {{QStringLiteral("C"), HashClauUsuari(QStringLiteral("jefe"))}});
        Comu(QStringLiteral("INSERT INTO USUARIOS (U_CODIGO, U_NOMBRE, U_CLAVE, U_IDIOMA, U_ICONOS, U_I_NOMBRE, "
                            "U_I_BANDEJA, U_CAJ_COD, U_CAJ_POR, U_E_MAIL, U_SMTP_S, U_SMTP_U, U_SMTP_C) VALUES "
                            "('QUREF', 'REFERENCIA', :C, 2, '031112131415161718', 'LASER', 2, 'CAJON', '/dev/ttyS0', "
                            "'ref@bar.es', 'smtp.bar.es', 'ref', :M)"),
             {{QStringLiteral("C"), HashClauUsuari(QStringLiteral("ref"))},
              {QStringLiteral("M"), XifraSecret(QStringLiteral("correu"))}});
        Comu(QStringLiteral("INSERT INTO USUARIOS (U_CODIGO, U_NOMBRE) VALUES ('QUALT', 'ALTRE')"));
    }
    void TearDown() override
    {
        delete finestra.data();
        Processa();
        HooksSessio() = tZ72HooksSessio();
        GLOB().LockUsuariPerThreadPrincipal->Release_Lock();
        if (context.ConnexioComu().Connected())
            Esborra();
        SetConsultaNivellAcces(nullptr);
        OnConfiguraTeclaAccesDirecte = nullptr;
        SetFitxerClauInstallacio(QString());
        context.SetEsSupervisorReal(false);
        EmpresaProva::TearDown();
    }
    void Esborra()
    {
        for (const QString& c : kCodis)
            Comu(QStringLiteral("DELETE FROM USUARIOS WHERE U_CODIGO = :C"), {{QStringLiteral("C"), c}});
    }
    void Comu(const QString& sql, const QVariantMap& parametres = {})
    {
        dal::Connection& c = context.ConnexioComu();
        ASSERT_TRUE(c.ExecSQL(sql, parametres)) << sql.toStdString() << ": " << c.LastError().message.toStdString();
        c.Commit();
    }
    // A column of a user's row; invalid when the user does not exist, null for NULL.
    QVariant Camp(const QString& codi, const QString& camp)
    {
        dal::Connection& c = context.ConnexioComu();
        dal::Query q(c, QStringLiteral("SELECT ") + camp + QStringLiteral(" FROM USUARIOS WHERE U_CODIGO = :C"));
        q.SetParam(QStringLiteral("C"), codi);
        EXPECT_TRUE(q.Open()) << q.LastError().message.toStdString();
        QVariant v;
        if (!q.Eof())
            v = q.Value(0).isNull() ? QVariant(QMetaType(QMetaType::QString)) : q.Value(0);
        q.Close();
        c.Commit();
        return v;
    }
    QString Text(const QString& codi, const QString& camp) { return Camp(codi, camp).toString().trimmed(); }
    bool Existeix(const QString& codi) { return Camp(codi, QStringLiteral("U_CODIGO")).isValid(); }

    // The window; a new user's initial password is answered with clauInicial (and its code kept
    // in demanades) unless parDialegReal leaves the window's own dialog to ask it.
    TZ72MantUsuariMFF* ObreUsuaris(bool parDialegReal = false)
    {
        auto* f = ObreFinestra<TZ72MantUsuariMFF>(OperacioMantenimentUsuaris, finestra);
        if (!parDialegReal)
            f->BackEndUsuaris()->DemanaClauInicial = [this](const QString& codi) {
                demanades << codi;
                return clauInicial;
            };
        return f;
    }
    TZ72MantTerminalMFF* ObreTerminals()
    {
        return ObreFinestra<TZ72MantTerminalMFF>(OperacioMantenimentTerminals, finestra);
    }

    QPointer<TZ72MANTRF> finestra;
    QString clauInicial = QStringLiteral("Inicial#1");
    QStringList demanades;
};

}  // namespace

TEST_P(Usuaris, UnUsuariNouTeElsValorsInicialsIUnaClauInicial)
{
    TZ72MantUsuariMFF* f = ObreUsuaris();
    EscriuCodi(f, QStringLiteral("QUNOU"));
    ASSERT_EQ(f->Estat(), etAlta);
    ASSERT_TRUE(Existeix(QStringLiteral("QUNOU")));
    EXPECT_EQ(demanades, QStringList{QStringLiteral("QUNOU")});
    EXPECT_EQ(Camp(QStringLiteral("QUNOU"), QStringLiteral("U_IDIOMA")).toInt(), 1);
    EXPECT_EQ(Text(QStringLiteral("QUNOU"), QStringLiteral("U_CAM_FECHA")), QStringLiteral("S"));
    EXPECT_EQ(Text(QStringLiteral("QUNOU"), QStringLiteral("U_I_MEMBR")), QStringLiteral("S"));
    EXPECT_EQ(Camp(QStringLiteral("QUNOU"), QStringLiteral("U_I_BANDEJA")).toInt(), 0);
    EXPECT_EQ(Camp(QStringLiteral("QUNOU"), QStringLiteral("U_FOTFX_I")).toInt(), 1);
    EXPECT_TRUE(Text(QStringLiteral("QUNOU"), QStringLiteral("U_CACOL_TX")).isEmpty());
    // Stored with the password given, marked initial, from the row's first write.
    const QString clau = Text(QStringLiteral("QUNOU"), QStringLiteral("U_CLAVE"));
    EXPECT_TRUE(VerificaClauUsuari(QStringLiteral("Inicial#1"), clau)) << clau.toStdString();
    EXPECT_TRUE(EsClauInicial(clau)) << clau.toStdString();
    EXPECT_NE(Text(QStringLiteral("QUNOU"), QStringLiteral("U_SUPER")), QStringLiteral("S"));
    // The name typed is saved with Enter on the last editor.
    Escriu(f->Descrip, QStringLiteral("NUEVO"));
    f->BotoFINClick();
    Processa();
    EXPECT_EQ(Text(QStringLiteral("QUNOU"), QStringLiteral("U_NOMBRE")), QStringLiteral("NUEVO"));
    EXPECT_EQ(Text(QStringLiteral("QUNOU"), QStringLiteral("U_CLAVE")), clau);
}

TEST_P(Usuaris, ElCodiTitllaEsRebutja)
{
    EXPECT_FALSE(TZ72MantUsuariMFF::CodiValida(QStringLiteral("~")));
    EXPECT_TRUE(TZ72MantUsuariMFF::CodiValida(QStringLiteral("PEPE")));
    TZ72MantUsuariMFF* f = ObreUsuaris();
    f->Codi->setText(QStringLiteral("~"));
    EXPECT_FALSE(f->Codi->Valida(false));
}

TEST_P(Usuaris, PerReferenciaCopiaImpressoresIconesIDispositiusPeroResPersonal)
{
    TZ72MantUsuariMFF* f = ObreUsuaris();
    EscriuCodi(f, QStringLiteral("QUREF"));
    ASSERT_EQ(f->Estat(), etMostra);
    EXPECT_EQ(f->U_SMTP_C->text(), QStringLiteral("correu"));  // shown decrypted, masked
    EXPECT_TRUE(f->Clave->text().isEmpty());                    // never shown back
    f->BotoINSClick();
    ASSERT_EQ(f->Estat(), etAltaPerReferencia);
    EscriuCodi(f, QStringLiteral("QUCOP"));
    ASSERT_TRUE(Existeix(QStringLiteral("QUCOP")));
    const QString c = QStringLiteral("QUCOP");
    EXPECT_EQ(Text(c, QStringLiteral("U_ICONOS")), QStringLiteral("031112131415161718"));
    EXPECT_EQ(Text(c, QStringLiteral("U_I_NOMBRE")), QStringLiteral("LASER"));
    EXPECT_EQ(Camp(c, QStringLiteral("U_I_BANDEJA")).toInt(), 2);
    EXPECT_EQ(Camp(c, QStringLiteral("U_IDIOMA")).toInt(), 2);
    EXPECT_EQ(Text(c, QStringLiteral("U_CAJ_COD")), QStringLiteral("CAJON"));
    EXPECT_EQ(Text(c, QStringLiteral("U_CAJ_POR")), QStringLiteral("/dev/ttyS0"));
    for (const char* personal : {"U_E_MAIL", "U_SMTP_S", "U_SMTP_U", "U_SMTP_C", "U_SUPER"})
        EXPECT_TRUE(Text(c, QString::fromLatin1(personal)).isEmpty()) << personal;
    // Its own initial password, never the reference user's.
    EXPECT_EQ(demanades, QStringList{c});
    const QString clau = Text(c, QStringLiteral("U_CLAVE"));
    EXPECT_TRUE(EsClauInicial(clau)) << clau.toStdString();
    EXPECT_TRUE(VerificaClauUsuari(QStringLiteral("Inicial#1"), clau));
    EXPECT_FALSE(VerificaClauUsuari(QStringLiteral("ref"), clau));
    // The window shows the new user as stored.
    EXPECT_TRUE(f->U_E_MAIL->text().isEmpty());
    EXPECT_TRUE(f->U_SMTP_C->text().isEmpty());
}

TEST_P(Usuaris, UnSupervisorPerReferenciaNoFaUnAltreSupervisor)
{
    TZ72MantUsuariMFF* f = ObreUsuaris();
    EscriuCodi(f, QStringLiteral("QUSUP"));
    ASSERT_TRUE(f->MostraSupervisor());
    f->BotoINSClick();
    EscriuCodi(f, QStringLiteral("QUCOP"));
    ASSERT_TRUE(Existeix(QStringLiteral("QUCOP")));
    EXPECT_TRUE(Text(QStringLiteral("QUCOP"), QStringLiteral("U_SUPER")).isEmpty());
    const QString clau = Text(QStringLiteral("QUCOP"), QStringLiteral("U_CLAVE"));
    EXPECT_TRUE(EsClauInicial(clau) && VerificaClauUsuari(QStringLiteral("Inicial#1"), clau)) << clau.toStdString();
    EXPECT_FALSE(VerificaClauUsuari(QStringLiteral("jefe"), clau));
}

TEST_P(Usuaris, CanviarElCodiReanomenaLUsuari)
{
    TZ72MantUsuariMFF* f = ObreUsuaris();
    EscriuCodi(f, QStringLiteral("QUALT"));
    ASSERT_EQ(f->Estat(), etMostra);
    EXPECT_TRUE(f->PermetreModificarCodi);
    f->Codi->setEnabled(true);
    Escriu(f->Codi, QStringLiteral("QURENOM"));
    f->SetEstat(etModificant);
    EXPECT_EQ(f->GravaModificacions(false, false), mrYes);
    EXPECT_FALSE(Existeix(QStringLiteral("QUALT")));
    EXPECT_EQ(Text(QStringLiteral("QURENOM"), QStringLiteral("U_NOMBRE")), QStringLiteral("ALTRE"));
}

TEST_P(Usuaris, UnSupervisorNoEsBorraNiEsReanomena)
{
    TZ72MantUsuariMFF* f = ObreUsuaris();
    EscriuCodi(f, QStringLiteral("QUSUP"));
    ASSERT_TRUE(f->MostraSupervisor());
    f->RefrescaBotonsSegonsPosicio();
    EXPECT_FALSE(f->BotoSUP->isEnabled());
    EXPECT_FALSE(f->Codi->isEnabled());
    {
        Dialegs d({QStringLiteral("Si")});
        f->BotoSUPClick();  // nothing asked, nothing deleted
        Processa();
        EXPECT_TRUE(d.Textos.isEmpty());
    }
    EXPECT_FALSE(f->BackEndUsuaris()->Esborra());
    EXPECT_TRUE(Existeix(QStringLiteral("QUSUP")));
    // Even a code typed past the window's guard is refused by the back end.
    f->Codi->setText(QStringLiteral("QURENOM"));
    tZ72BDError tipus = bdErr_No;
    QString camp;
    EXPECT_FALSE(f->BackEndUsuaris()->Grava(f->vLlistaObj, tipus, camp));
    EXPECT_EQ(tipus, bdErr_Otro);
    EXPECT_TRUE(Existeix(QStringLiteral("QUSUP")));
    EXPECT_FALSE(Existeix(QStringLiteral("QURENOM")));
    // A plain user is deleted.
    f->BotoINTClick();
    f->BotoINTClick();
    Processa();
    EscriuCodi(f, QStringLiteral("QUALT"));
    ASSERT_EQ(f->Estat(), etMostra);
    EXPECT_TRUE(f->BackEndUsuaris()->Esborra());
    EXPECT_FALSE(Existeix(QStringLiteral("QUALT")));
}

TEST_P(Usuaris, LaClauEsDesaComHashINoEsMostraMai)
{
    TZ72MantUsuariMFF* f = ObreUsuaris();
    EscriuCodi(f, QStringLiteral("QUALT"));
    Escriu(f->Clave, QStringLiteral("Secret#1"));
    EXPECT_EQ(f->GravaModificacions(false, false), mrYes);
    const QString desada = Text(QStringLiteral("QUALT"), QStringLiteral("U_CLAVE"));
    EXPECT_TRUE(desada.startsWith(QLatin1String("$pbkdf2-sha256$"))) << desada.toStdString();
    EXPECT_TRUE(VerificaClauUsuari(QStringLiteral("Secret#1"), desada));
    EXPECT_FALSE(VerificaClauUsuari(QStringLiteral("secret#1"), desada));
    EXPECT_TRUE(EsClauInicial(desada));  // given by the supervisor to another user
    EXPECT_TRUE(f->Clave->text().isEmpty());
    // An empty editor leaves the password as it is; a change of another field keeps it.
    Escriu(f->Descrip, QStringLiteral("ALTRE 2"));
    EXPECT_EQ(f->GravaModificacions(false, false), mrYes);
    EXPECT_EQ(Text(QStringLiteral("QUALT"), QStringLiteral("U_CLAVE")), desada);
    EXPECT_EQ(Text(QStringLiteral("QUALT"), QStringLiteral("U_NOMBRE")), QStringLiteral("ALTRE 2"));
    // A new password of fewer than eight characters is refused, said plainly; the stored one stays.
    Escriu(f->Clave, QStringLiteral("Curta#1"));
    {
        Dialegs d({QStringLiteral("Aceptar")});
        EXPECT_NE(f->GravaModificacions(false, false), mrYes);
        Processa();
        EXPECT_TRUE(d.Textos.join('|').contains(QStringLiteral("al menos 8 caracteres"))) << d.Textos.join('|').toStdString();
    }
    EXPECT_EQ(Text(QStringLiteral("QUALT"), QStringLiteral("U_CLAVE")), desada);
}

TEST_P(Usuaris, UnSupervisorDEmpresaNoTocaLaClauNiLaMarcaDUnAltre)
{
    // A member of the company's "Supervisor" group, not the installation's supervisor.
    context.SetEsSupervisorReal(false);
    GLOB().NomGrupAcces = QStringLiteral("Supervisor");
    context.SetLUsuari(QStringLiteral("QUREF"));
    const QString abans = Text(QStringLiteral("QUREF"), QStringLiteral("U_CLAVE"));
    TZ72MantUsuariMFF* f = ObreUsuaris();
    EscriuCodi(f, QStringLiteral("QUALT"));
    ASSERT_EQ(f->Estat(), etMostra);
    EXPECT_TRUE(f->Clave->isReadOnly());
    EXPECT_TRUE(f->EditEsSuper->isReadOnly());
    // Typed in anyway (a paste, a script): nothing of it is written, the rest of the row is.
    f->Clave->setText(QStringLiteral("Intrus#1"));
    f->EditEsSuper->setText(QStringLiteral("S"));
    Escriu(f->Descrip, QStringLiteral("ALTRE 3"));
    EXPECT_EQ(f->GravaModificacions(false, false), mrYes);
    EXPECT_TRUE(Text(QStringLiteral("QUALT"), QStringLiteral("U_CLAVE")).isEmpty());
    EXPECT_NE(Text(QStringLiteral("QUALT"), QStringLiteral("U_SUPER")), QStringLiteral("S"));
    EXPECT_EQ(Text(QStringLiteral("QUALT"), QStringLiteral("U_NOMBRE")), QStringLiteral("ALTRE 3"));

    // Its own password it may change; its own mark it may not.
    f->BotoINTClick();
    f->BotoINTClick();
    Processa();
    EscriuCodi(f, QStringLiteral("QUREF"));
    ASSERT_EQ(f->Estat(), etMostra);
    EXPECT_FALSE(f->Clave->isReadOnly());
    Escriu(f->Clave, QStringLiteral("Propia#2"));
    f->EditEsSuper->setText(QStringLiteral("S"));
    EXPECT_EQ(f->GravaModificacions(false, false), mrYes);
    const QString despres = Text(QStringLiteral("QUREF"), QStringLiteral("U_CLAVE"));
    EXPECT_NE(despres, abans);
    EXPECT_TRUE(VerificaClauUsuari(QStringLiteral("Propia#2"), despres));
    EXPECT_FALSE(EsClauInicial(despres));  // its own choice
    EXPECT_NE(Text(QStringLiteral("QUREF"), QStringLiteral("U_SUPER")), QStringLiteral("S"));
    GLOB().NomGrupAcces.clear();

    // The installation's supervisor sets both.
    context.SetEsSupervisorReal(true);
    context.SetLUsuari(QStringLiteral("X"));
    f->BotoINTClick();
    f->BotoINTClick();
    Processa();
    EscriuCodi(f, QStringLiteral("QUALT"));
    EXPECT_FALSE(f->Clave->isReadOnly());
    Escriu(f->Clave, QStringLiteral("Nova#0003"));
    EXPECT_EQ(f->GravaModificacions(false, false), mrYes);
    EXPECT_TRUE(VerificaClauUsuari(QStringLiteral("Nova#0003"), Text(QStringLiteral("QUALT"), QStringLiteral("U_CLAVE"))));
    EXPECT_TRUE(EsClauInicial(Text(QStringLiteral("QUALT"), QStringLiteral("U_CLAVE"))));
}

// No user is created without an initial password: none given, or nobody who may give one,
// refuses the creation with a message and writes nothing.
TEST_P(Usuaris, SenseClauInicialNoEsCreaCapUsuari)
{
    struct Cas {
        const char* nom;
        bool perReferencia;
        bool supervisorReal;   // the installation's supervisor, who gives passwords
        const char* resposta;  // the password given when asked ("" cancelled)
        int preguntes;
        const char* missatge;
    };
    const Cas casos[] = {
        {"asked and cancelled", false, true, "", 1, "necesita una contraseña inicial; no se ha creado"},
        {"by reference, asked and cancelled", true, true, "", 1, "necesita una contraseña inicial; no se ha creado"},
        {"a company supervisor cannot give one", false, false, "Inicial#1", 0, "solo puede darle el supervisor de la instalación"},
    };
    for (const Cas& cas : casos) {
        SCOPED_TRACE(cas.nom);
        context.SetEsSupervisorReal(cas.supervisorReal);
        GLOB().NomGrupAcces = cas.supervisorReal ? QString() : QStringLiteral("Supervisor");
        clauInicial = QString::fromUtf8(cas.resposta);
        demanades.clear();
        TZ72MantUsuariMFF* f = ObreUsuaris();
        if (cas.perReferencia) {
            EscriuCodi(f, QStringLiteral("QUREF"));
            ASSERT_EQ(f->Estat(), etMostra);
            f->BotoINSClick();
            ASSERT_EQ(f->Estat(), etAltaPerReferencia);
        }
        {
            Dialegs d({QStringLiteral("Aceptar")});
            EscriuCodi(f, QStringLiteral("QUNOU"));
            ASSERT_EQ(d.Textos.size(), 1) << d.Textos.join('|').toStdString();
            EXPECT_TRUE(d.Textos.first().contains(QString::fromUtf8(cas.missatge))) << d.Textos.first().toStdString();
        }
        EXPECT_EQ(demanades.size(), cas.preguntes);
        EXPECT_FALSE(Existeix(QStringLiteral("QUNOU")));
        // Nothing made: the window waits for a code again (a copy, still on its reference).
        EXPECT_EQ(f->Estat(), cas.perReferencia ? etAltaPerReferencia : etBuit);
        delete finestra.data();
        Processa();
    }
    GLOB().NomGrupAcces.clear();
    context.SetEsSupervisorReal(true);
    // Given at the second try, the user is created with it.
    clauInicial = QStringLiteral("Segona#2");
    TZ72MantUsuariMFF* f = ObreUsuaris();
    EscriuCodi(f, QStringLiteral("QUNOU"));
    ASSERT_TRUE(Existeix(QStringLiteral("QUNOU")));
    EXPECT_TRUE(VerificaClauUsuari(QStringLiteral("Segona#2"), Text(QStringLiteral("QUNOU"), QStringLiteral("U_CLAVE"))));
}

// The window's own question: the password typed twice, refused while the two differ.
TEST_P(Usuaris, LaClauInicialEsDemanaDuesVegades)
{
    TZ72MantUsuariMFF* f = ObreUsuaris(true);
    QStringList vist;
    int intents = 0;
    QTimer omple;
    omple.setInterval(5);
    QObject::connect(&omple, &QTimer::timeout, [&] {
        auto* d = qobject_cast<TZ72ClauNovaF*>(QApplication::activeModalWidget());
        if (!d || !d->isVisible())
            return;
        if (intents == 0)
            vist << d->findChild<QLabel*>(QStringLiteral("LText"))->text();
        d->EClau->setText(QStringLiteral("Dues#Vegades"));
        d->ERepeticio->setText(intents == 0 ? QStringLiteral("Dues#Vegade") : QStringLiteral("Dues#Vegades"));
        ++intents;
        d->BotoAceptar->click();
        if (d->isVisible())
            vist << d->LAvis->text();
    });
    omple.start();
    EscriuCodi(f, QStringLiteral("QUNOU"));
    omple.stop();
    EXPECT_EQ(intents, 2);
    ASSERT_EQ(vist.size(), 2);
    EXPECT_TRUE(vist.at(0).contains(QStringLiteral("contraseña inicial del usuario QUNOU"))) << vist.at(0).toStdString();
    EXPECT_FALSE(vist.at(1).isEmpty());  // the two do not agree
    ASSERT_TRUE(Existeix(QStringLiteral("QUNOU")));
    const QString clau = Text(QStringLiteral("QUNOU"), QStringLiteral("U_CLAVE"));
    EXPECT_TRUE(EsClauInicial(clau));
    EXPECT_TRUE(VerificaClauUsuari(QStringLiteral("Dues#Vegades"), clau));
}

// A user made in the window logs in with the initial password, is asked for their own (typed
// twice, not the initial one again) and is never asked again; a password the supervisor sets
// again later is asked to be changed again.
TEST_P(Usuaris, UnUsuariNouCanviaLaClauInicialAlPrimerInici)
{
    TZ72MantUsuariMFF* f = ObreUsuaris();
    EscriuCodi(f, QStringLiteral("QUNOU"));
    ASSERT_TRUE(Existeix(QStringLiteral("QUNOU")));
    delete finestra.data();
    Processa();

    QStringList respostes, textos, avisos;
    HooksSessio().DemanaClauNova = [&](const QString& codi, const QString& text) {
        textos << codi + QStringLiteral(": ") + text;
        return respostes.isEmpty() ? QString() : respostes.takeFirst();
    };
    HooksSessio().Avisa = [&](const QString& text, const QString&) { avisos << text; };
    const QString nou = QStringLiteral("QUNOU");
    const auto entra = [&](const QString& clau, QStringList parRespostes) {
        respostes = std::move(parRespostes);
        textos.clear();
        avisos.clear();
        const int r = ActivaUsuari(nou, clau, false);
        GLOB().LockUsuariPerThreadPrincipal->Release_Lock();
        return r;
    };
    // Cancelled: not logged in, still initial.
    EXPECT_EQ(entra(QStringLiteral("Inicial#1"), {}), ra_Rebutjat);
    EXPECT_EQ(textos.size(), 1);
    EXPECT_TRUE(EsClauInicial(Text(nou, QStringLiteral("U_CLAVE"))));
    // The initial one again is refused with a warning; then their own is stored, unmarked.
    EXPECT_EQ(entra(QStringLiteral("Inicial#1"), {QStringLiteral("Inicial#1"), QStringLiteral("Meva#001")}), ra_Activat);
    ASSERT_EQ(textos.size(), 2);
    EXPECT_TRUE(textos.first().startsWith(QStringLiteral("QUNOU: "))) << textos.first().toStdString();
    EXPECT_TRUE(textos.first().contains(QStringLiteral("inicial"))) << textos.first().toStdString();
    EXPECT_EQ(avisos, QStringList{QStringLiteral("La contraseña nueva debe ser distinta de la inicial.")});
    EXPECT_EQ(GLOB().LUsuari(), nou);
    QString clau = Text(nou, QStringLiteral("U_CLAVE"));
    EXPECT_FALSE(EsClauInicial(clau)) << clau.toStdString();
    EXPECT_TRUE(VerificaClauUsuari(QStringLiteral("Meva#001"), clau));
    EXPECT_FALSE(VerificaClauUsuari(QStringLiteral("Inicial#1"), clau));
    // Next time nothing is asked.
    EXPECT_EQ(entra(QStringLiteral("Meva#001"), {QStringLiteral("Altra#9")}), ra_Activat);
    EXPECT_TRUE(textos.isEmpty());

    // The supervisor sets a password again: asked again at the next login.
    context.SetLUsuari(QStringLiteral("QUSUP"));
    context.SetEsSupervisorReal(true);
    f = ObreUsuaris();
    EscriuCodi(f, nou);
    ASSERT_EQ(f->Estat(), etMostra);
    Escriu(f->Clave, QStringLiteral("Reset#002"));
    EXPECT_EQ(f->GravaModificacions(false, false), mrYes);
    EXPECT_TRUE(EsClauInicial(Text(nou, QStringLiteral("U_CLAVE"))));
    EXPECT_EQ(entra(QStringLiteral("Meva#001"), {QStringLiteral("Altra#9")}), ra_Rebutjat);
    EXPECT_TRUE(textos.isEmpty());
    EXPECT_EQ(entra(QStringLiteral("Reset#002"), {QStringLiteral("Meva#002")}), ra_Activat);
    EXPECT_EQ(textos.size(), 1);
    clau = Text(nou, QStringLiteral("U_CLAVE"));
    EXPECT_FALSE(EsClauInicial(clau));
    EXPECT_TRUE(VerificaClauUsuari(QStringLiteral("Meva#002"), clau));
}

TEST_P(Usuaris, LesClausDelCorreuEsDesenXifrades)
{
    TZ72MantUsuariMFF* f = ObreUsuaris();
    EscriuCodi(f, QStringLiteral("QUALT"));
    Escriu(f->U_SMTP_C, QStringLiteral("enviament"));
    Escriu(f->U_POP3_C, QStringLiteral("recepcio"));
    EXPECT_EQ(f->GravaModificacions(false, false), mrYes);
    for (const auto& [camp, text] : {std::pair{"U_SMTP_C", "enviament"}, {"U_POP3_C", "recepcio"}}) {
        const QString desada = Text(QStringLiteral("QUALT"), QString::fromLatin1(camp));
        EXPECT_NE(desada, QString::fromLatin1(text));
        EXPECT_FALSE(desada.contains(QString::fromLatin1(text)));
        EXPECT_TRUE(EsSecretXifrat(desada)) << camp;
        EXPECT_EQ(DesxifraSecret(desada, DadesAssociadesSecretUsuari(QStringLiteral("QUALT"), QString::fromLatin1(camp))),
                  QString::fromLatin1(text));
        // Bound to its user and column: read as anything else it gives nothing.
        EXPECT_EQ(DesxifraSecret(desada), QString()) << camp;
    }
    // Read back into the window: the masked editors hold the texts again.
    f->BotoINTClick();
    f->BotoINTClick();
    Processa();
    EscriuCodi(f, QStringLiteral("QUALT"));
    EXPECT_EQ(f->U_SMTP_C->text(), QStringLiteral("enviament"));
    EXPECT_EQ(f->U_POP3_C->text(), QStringLiteral("recepcio"));
    // Emptied, the column goes back to NULL.
    Escriu(f->U_POP3_C, QString());
    EXPECT_EQ(f->GravaModificacions(false, false), mrYes);
    EXPECT_TRUE(Text(QStringLiteral("QUALT"), QStringLiteral("U_POP3_C")).isEmpty());
}

// Mail passwords are bound to their user and column: values written the older ways are read
// once and written bound, a value copied into another row reads as nothing, and a renamed
// user keeps its passwords.
TEST_P(Usuaris, LesClausDelCorreuEstanLligadesALUsuariIALaColumna)
{
    const QString alt = QStringLiteral("QUALT");
    const auto lligada = [&](const QString& codi, const QString& camp) {
        return DesxifraSecret(Text(codi, camp), DadesAssociadesSecretUsuari(codi, camp));
    };
    Comu(QStringLiteral("UPDATE USUARIOS SET U_SMTP_C=:S, U_POP3_C=:P WHERE U_CODIGO='QUALT'"),
         {{QStringLiteral("S"), XifraSecret(QStringLiteral("vella"))},
          {QStringLiteral("P"), TransformaClau(QStringLiteral("antiga"))}});
    TZ72MantUsuariMFF* f = ObreUsuaris();
    EscriuCodi(f, alt);
    ASSERT_EQ(f->Estat(), etMostra);
    EXPECT_EQ(f->U_SMTP_C->text(), QStringLiteral("vella"));
    EXPECT_EQ(f->U_POP3_C->text(), QStringLiteral("antiga"));
    // Written again at once, bound, with no save asked for.
    for (const auto& [camp, text] : {std::pair{"U_SMTP_C", "vella"}, {"U_POP3_C", "antiga"}}) {
        const QString columna = QString::fromLatin1(camp);
        EXPECT_TRUE(Text(alt, columna).startsWith(QStringLiteral("$aesgcm2$"))) << camp;
        EXPECT_EQ(lligada(alt, columna), QString::fromLatin1(text)) << camp;
    }

    // Another user's stored value copied into this row, or one column's into the other.
    const QString smtp = Text(alt, QStringLiteral("U_SMTP_C"));
    Comu(QStringLiteral("UPDATE USUARIOS SET U_SMTP_C=:S, U_POP3_C=:S WHERE U_CODIGO='QUREF'"),
         {{QStringLiteral("S"), smtp}});
    Comu(QStringLiteral("UPDATE USUARIOS SET U_POP3_C=:S WHERE U_CODIGO='QUALT'"), {{QStringLiteral("S"), smtp}});
    f->BotoINTClick();
    f->BotoINTClick();
    Processa();
    EscriuCodi(f, QStringLiteral("QUREF"));
    ASSERT_EQ(f->Estat(), etMostra);
    EXPECT_TRUE(f->U_SMTP_C->text().isEmpty());
    EXPECT_TRUE(f->U_POP3_C->text().isEmpty());
    EXPECT_EQ(Text(QStringLiteral("QUREF"), QStringLiteral("U_SMTP_C")), smtp);  // not rewritten
    f->BotoINTClick();
    f->BotoINTClick();
    Processa();
    EscriuCodi(f, alt);
    ASSERT_EQ(f->Estat(), etMostra);
    EXPECT_EQ(f->U_SMTP_C->text(), QStringLiteral("vella"));
    EXPECT_TRUE(f->U_POP3_C->text().isEmpty());

    // Renamed, the user's mail password is written bound to the new code.
    f->Codi->setEnabled(true);
    Escriu(f->Codi, QStringLiteral("QURENOM"));
    f->SetEstat(etModificant);
    EXPECT_EQ(f->GravaModificacions(false, false), mrYes);
    ASSERT_FALSE(Existeix(alt));
    EXPECT_EQ(lligada(QStringLiteral("QURENOM"), QStringLiteral("U_SMTP_C")), QStringLiteral("vella"));
}

TEST_P(Usuaris, ElNomDeLUsuariActiuCanviaAlMoment)
{
    context.SetLUsuari(QStringLiteral("QUALT"));
    context.SetNomUsuari(QStringLiteral("ALTRE"));
    ASSERT_TRUE(context.fOmpleValorsTaulaUSU(QStringLiteral("QUALT")));
    TZ72MantUsuariMFF* f = ObreUsuaris();
    EscriuCodi(f, QStringLiteral("QUALT"));
    Escriu(f->Descrip, QStringLiteral("NOU NOM"));
    EXPECT_EQ(f->GravaModificacions(false, false), mrYes);
    EXPECT_EQ(GLOB().NomUsuari(), QStringLiteral("NOU NOM"));
    EXPECT_EQ(context.ValorUSU(QStringLiteral("U_NOMBRE")).toString().trimmed(), QStringLiteral("NOU NOM"));
}

// --- Terminal settings ---

TEST_P(Usuaris, UnUsuariQueNoEsSupervisorNomesVeuLaSevaFila)
{
    context.SetEsSupervisorReal(false);
    context.SetLUsuari(QStringLiteral("QUALT"));
    TZ72MantTerminalMFF* f = ObreTerminals();
    ASSERT_EQ(f->Estat(), etMostra);
    EXPECT_EQ(f->Codi->text(), QStringLiteral("QUALT"));
    EXPECT_EQ(QApplication::focusWidget(), f->BotoINT);
    EXPECT_EQ(f->BackEnd()->Taula->RecordCount(), 1);
    f->RefrescaBotonsSegonsPosicio();
    EXPECT_FALSE(f->BotoSEGUENT->isEnabled());
    EXPECT_FALSE(f->BotoANTERIOR->isEnabled());
    // Not even a move or a code asked for reaches another user.
    EXPECT_FALSE(f->BackEnd()->Moure(t40MRM_Seguent, f->vLlistaObj));
    f->Codi->setText(QStringLiteral("QUSUP"));
    EXPECT_FALSE(f->BackEnd()->Moure(t40MRM_BuscarCodi, f->vLlistaObj));
}

TEST_P(Usuaris, UnSupervisorVeuTotsElsUsuaris)
{
    context.SetEsSupervisorReal(true);
    context.SetLUsuari(QStringLiteral("QUSUP"));
    TZ72MantTerminalMFF* f = ObreTerminals();
    EXPECT_EQ(f->Estat(), etBuit);
    EXPECT_GE(f->BackEnd()->Taula->RecordCount(), 3);
    EscriuCodi(f, QStringLiteral("QUREF"));
    EXPECT_EQ(f->Estat(), etMostra);
    EXPECT_EQ(f->Idioma->ItemIndex(), 1);
}

TEST_P(Usuaris, SenseFilaPropiaLaFinestraEsTanca)
{
    context.SetEsSupervisorReal(false);
    context.SetLUsuari(QStringLiteral("QUNOEXIST"));
    ObreTerminals();
    ASSERT_TRUE(testsupport::Espera([&] { return finestra.isNull(); }));
}

TEST_P(Usuaris, LesTeclesDAccesDirecteEsDesenAlMoment)
{
    context.SetEsSupervisorReal(true);
    OnObteDefinicionsIconesBotonsPrograma = [] {
        QList<tZ72DeficinioIcono> d;
        for (int i = 1; i <= 8; ++i)
            d.append({1000 + i, 0, i});
        return d;
    };
    TZ72MantTerminalMFF* f = ObreTerminals();
    EscriuCodi(f, QStringLiteral("QUALT"));
    ASSERT_EQ(f->Estat(), etMostra);
    // Left click on F6: chosen, saved; again: released.
    QTest::mouseClick(f->BotoTecla(6), Qt::LeftButton);
    Processa();
    EXPECT_EQ(Text(QStringLiteral("QUALT"), QStringLiteral("U_ICONOS")), QStringLiteral("020102030405060708"));
    EXPECT_TRUE(f->BotoTecla(6)->isChecked());
    QTest::mouseClick(f->BotoTecla(6), Qt::LeftButton);
    Processa();
    EXPECT_EQ(Text(QStringLiteral("QUALT"), QStringLiteral("U_ICONOS")).left(2), QStringLiteral("00"));
    EXPECT_FALSE(f->BotoTecla(6)->isChecked());
    // A cancelled choice changes nothing.
    OnConfiguraTeclaAccesDirecte = [](int, int) { return -1; };
    QTest::mouseClick(f->BotoTecla(7), Qt::RightButton);
    Processa();
    EXPECT_EQ(Text(QStringLiteral("QUALT"), QStringLiteral("U_ICONOS")), QStringLiteral("000102030405060708"));
    // With a chooser, icon 12 goes to F7's place.
    OnConfiguraTeclaAccesDirecte = [](int tecla, int actual) {
        EXPECT_EQ(tecla, 7);
        EXPECT_EQ(actual, 3);
        return 12;
    };
    QTest::mouseClick(f->BotoTecla(7), Qt::RightButton);
    Processa();
    EXPECT_EQ(Text(QStringLiteral("QUALT"), QStringLiteral("U_ICONOS")), QStringLiteral("000102120405060708"));
    OnObteDefinicionsIconesBotonsPrograma = nullptr;
}

// A key the logged-in user changed from the main window reaches an open terminal window that
// shows his row; another user's row is left as it is.
TEST_P(Usuaris, UnaTeclaTriadaALaFinestraPrincipalArribaALaFinestraDeTerminals)
{
    context.SetEsSupervisorReal(true);
    context.SetLUsuari(QStringLiteral("QUALT"));
    TZ72MantTerminalMFF* f = ObreTerminals();
    EscriuCodi(f, QStringLiteral("QUREF"));
    ASSERT_EQ(f->Estat(), etMostra);
    const QString abans = f->EditIcones->TextSenseFormat();
    f->RepIconesUsuariActiu(QStringLiteral("010203"));
    EXPECT_EQ(f->EditIcones->TextSenseFormat(), abans);

    EscriuCodi(f, QStringLiteral("QUALT"));
    ASSERT_EQ(f->Estat(), etMostra);
    f->RepIconesUsuariActiu(QStringLiteral("010203"));
    EXPECT_EQ(f->EditIcones->TextSenseFormat().trimmed(), QStringLiteral("010203"));
    EXPECT_EQ(f->Estat(), etMostra);
}

TEST_P(Usuaris, UnColorDeLUsuariActiuCanviaLesFinestresAlMoment)
{
    context.SetEsSupervisorReal(true);
    context.SetLUsuari(QStringLiteral("QUALT"));
    TZ72MantTerminalMFF* f = ObreTerminals();
    EscriuCodi(f, QStringLiteral("QUALT"));
    ASSERT_EQ(f->Estat(), etMostra);
    const quint32 abans = GLOB().EdicioFontColor;
    f->GravaColor(f->EditColorActTx, 0x000000FF);
    Processa();
    EXPECT_EQ(Text(QStringLiteral("QUALT"), QStringLiteral("U_CACOL_TX")), QStringLiteral("ff"));
    EXPECT_EQ(GLOB().EdicioFontColor, 0x000000FFu);
    // Another user's colour leaves the program as it is.
    f->BotoINTClick();
    f->BotoINTClick();
    Processa();
    EscriuCodi(f, QStringLiteral("QUREF"));
    f->GravaColor(f->EditColorActFo, 0x0000FF00);
    Processa();
    EXPECT_EQ(LlegeixColorUsuari(Text(QStringLiteral("QUREF"), QStringLiteral("U_CACOL_FO")), 0), 0x0000FF00u);
    EXPECT_EQ(GLOB().EdicioFonsColor, 0x00FFFFFFu);
    GLOB().EdicioFontColor = abans;
}

TEST_P(Usuaris, ValorsInicialsDeLaPaginaDImpressioNoTocaIdiomaNiIcones)
{
    context.SetEsSupervisorReal(true);
    Comu(QStringLiteral("UPDATE USUARIOS SET U_CACOL_TX = 'ff', U_CAM_FECHA = 'N' WHERE U_CODIGO = 'QUREF'"));
    OnDonaImpressoresInstallades = [] { return QStringList{QStringLiteral("LASER"), QStringLiteral("TICKETS")}; };
    OnDonaSafatesImpressora = [](const QString& nom) {
        return nom == QLatin1String("LASER") ? QStringList{QStringLiteral(" Superior "), QStringLiteral("Manual")}
                                             : QStringList();
    };
    TZ72MantTerminalMFF* f = ObreTerminals();
    EscriuCodi(f, QStringLiteral("QUREF"));
    ASSERT_EQ(f->Estat(), etMostra);
    f->PageControl->setCurrentWidget(f->TabImpresion);
    Processa();
    // The stored printer and tray are shown; the trays are the printer's bins.
    EXPECT_EQ(f->Impressora1.ComboImpressora->currentText(), QStringLiteral("LASER"));
    ASSERT_EQ(f->Impressora1.ComboSafata->count(), 3);
    EXPECT_EQ(f->Impressora1.ComboSafata->itemText(1), QStringLiteral("1.Superior"));
    EXPECT_EQ(f->Impressora1.ComboSafata->currentIndex(), 2);
    f->SetPosicio(poMRBotons);
    {
        Dialegs d({QStringLiteral("Si")});
        f->Boto2LinAClick();
        Processa();
        EXPECT_EQ(d.Textos.size(), 1);
    }
    EXPECT_TRUE(Text(QStringLiteral("QUREF"), QStringLiteral("U_I_NOMBRE")).isEmpty());
    EXPECT_EQ(Camp(QStringLiteral("QUREF"), QStringLiteral("U_I_BANDEJA")).toInt(), 0);
    EXPECT_TRUE(Text(QStringLiteral("QUREF"), QStringLiteral("U_CACOL_TX")).isEmpty());
    EXPECT_EQ(Camp(QStringLiteral("QUREF"), QStringLiteral("U_IDIOMA")).toInt(), 2);
    EXPECT_EQ(Text(QStringLiteral("QUREF"), QStringLiteral("U_ICONOS")), QStringLiteral("031112131415161718"));
    EXPECT_EQ(Text(QStringLiteral("QUREF"), QStringLiteral("U_CAM_FECHA")), QStringLiteral("N"));
    // The first printer entry stands for the empty name.
    EXPECT_EQ(f->Impressora1.ComboImpressora->currentIndex(), 0);
    // On the main page everything goes back, language and automatic date included.
    f->PageControl->setCurrentWidget(f->Mant);
    Processa();
    f->SetPosicio(poMRBotons);
    {
        Dialegs d({QStringLiteral("Si")});
        f->Boto2LinAClick();
        Processa();
    }
    EXPECT_EQ(Camp(QStringLiteral("QUREF"), QStringLiteral("U_IDIOMA")).toInt(), 1);
    EXPECT_EQ(Text(QStringLiteral("QUREF"), QStringLiteral("U_CAM_FECHA")), QStringLiteral("S"));
    EXPECT_TRUE(Text(QStringLiteral("QUREF"), QStringLiteral("U_ICONOS")).isEmpty());
    OnDonaImpressoresInstallades = nullptr;
    OnDonaSafatesImpressora = nullptr;
}

// Sessions ended by a data server: on the servers only.
class UsuarisServidors : public Usuaris {};

// The server ends the window's session just before a save (an administrator's KILL, the attachment removed
// from the monitoring tables): the save says the connection was lost and which record was not saved, is
// never taken for done, keeps what was typed in the window, and runs again on a new connection when the
// person asks for it (or when saved again once connected).
TEST_P(UsuarisServidors, UnaConnexioPerdudaAlDesarHoDiuIGuardaElRegistreALaFinestra)
{
    tZ72GLOB& g = GLOB();
    const auto carregaDrets = g.OnCarregaDretsAcces;
    const auto grupUsuari = g.OnDonaGrupAccesUsuari;
    InstallaDretsAcces(g);  // the program's wiring of the reconnect offer
    g.OnCarregaDretsAcces = carregaDrets;
    g.OnDonaGrupAccesUsuari = grupUsuari;
    // Another workstation: it ends the session and reads what was stored.
    auto altre = std::make_unique<tZ72DadesDeThread>(context.Identitat());
    altre->IPServidor = context.IPServidor;
    altre->Engine = context.Engine;
    ASSERT_TRUE(altre->ObraBDComu());
    const auto nomDesat = [&] {
        dal::Connection& c = altre->ConnexioComu();
        dal::Query q(c, "SELECT U_NOMBRE FROM USUARIOS WHERE U_CODIGO = 'QUALT'");
        const QString nom = q.Open() && !q.Eof() ? q.Value(0).toString().trimmed() : QString();
        q.Close();
        c.Commit();
        return nom;
    };
    struct Cas {
        const char* nom;
        const char* escrit;     // the name typed and saved
        bool ambPregunta;       // the session can ask to connect again
        bool respon;            // its answer
    };
    const Cas casos[] = {
        {"no window asks", "NOM SENSE PREGUNTA", false, false},
        {"the person declines", "NOM DECLINAT", true, false},
        {"the person connects again", "NOM RECONNECTAT", true, true},
    };
    TZ72MantUsuariMFF* f = ObreUsuaris();
    for (const Cas& cas : casos) {
        SCOPED_TRACE(cas.nom);
        for (int i = 0; i < 3 && f->Estat() != etBuit; ++i) {
            f->BotoINTClick();
            Processa();
        }
        EscriuCodi(f, QStringLiteral("QUALT"));
        ASSERT_EQ(f->Estat(), etMostra);
        const QString escrit = QString::fromUtf8(cas.escrit);
        Escriu(f->Descrip, escrit);
        ASSERT_NO_FATAL_FAILURE(empresaprova::AcabaSessio(altre->ConnexioComu(), context.ConnexioComu()));
        QStringList preguntes;
        HooksSessio() = tZ72HooksSessio();
        if (cas.ambPregunta)
            HooksSessio().PreguntaReconnecta = [&](const QString& text) {
                preguntes << text;
                return cas.respon;
            };
        {
            Dialegs d({QStringLiteral("Aceptar")});
            f->BotoFINClick();
            Processa();
            const QString dit = (d.Textos + preguntes).join('|');
            EXPECT_TRUE(dit.contains("Se ha perdido la conexión con el servidor de datos")) << dit.toStdString();
            EXPECT_TRUE(dit.contains("el registro QUALT de " + f->windowTitle() + " no se ha guardado"))
                << dit.toStdString();
            EXPECT_EQ(preguntes.size(), cas.ambPregunta ? 1 : 0);
            // A window says it only when the save stays undone.
            EXPECT_EQ(d.Textos.size(), cas.respon ? 0 : 1) << dit.toStdString();
        }
        HooksSessio() = tZ72HooksSessio();
        if (cas.respon) {
            EXPECT_EQ(nomDesat(), escrit);
            EXPECT_EQ(f->Estat(), etMostra);
            continue;
        }
        EXPECT_NE(nomDesat(), escrit);
        // Kept in the window, unsaved: once connected again, saving it again stores it.
        EXPECT_EQ(f->Descrip->text(), escrit);
        context.TancaBDComu();
        ASSERT_TRUE(context.ObraBDComu());
        {
            Dialegs d;
            f->BotoFINClick();
            Processa();
            EXPECT_TRUE(d.Textos.isEmpty()) << d.Textos.join('|').toStdString();
        }
        EXPECT_EQ(nomDesat(), escrit);
    }
    g.OnOfereixReconnexioDesant = nullptr;
    altre->TancaBDComu();
}

EMPRESA_PROVA_MOTORS(Usuaris);
EMPRESA_PROVA_NOMES(UsuarisServidors, empresaprova::Motor::FirebirdServidor, empresaprova::Motor::MySQL);
