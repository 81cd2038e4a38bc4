// Direct posting cancelled from the operation-in-progress window, on every engine: the cancel
// asks first; "No" takes it back and posting goes on, "Yes" stops before the next entry. What was
// posted stays posted and balanced, only its documents are marked transferred (the others stay
// pending for another run), the run says what it posted, and its work file goes with it.
#include "ComptabilitatProva.h"
#include "EmpresaProva.h"
#include "KD.Tractaments.KDCNCN.h"
#include "Llistats.Dialegs.h"
#include "RespostesMissatges.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.Data.h"

#include <QDir>
#include <QFile>
#include <QProgressBar>
#include <QTemporaryDir>

using namespace empresaprova;

namespace {

class CancelComptabilitzacio : public EmpresaProva {
protected:
    void SetUp() override
    {
        EmpresaProva::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        CreaVenedorZero();
        glob->OnTeDretEnEmpresa = [](const QString&, const QString&, qint32) { return true; };
        Executa(L("UPDATE KDINI SET I_EJERCIC=2026, I_SCVEIVA=47700000, I_CNT_GFAC='V', I_CNT_GREB='S', I_CNT_VEN='N', "
                  "I_CNT_FECH='F'"));
        context.RefrescaValorsTaulaINI();
        Executa(L("INSERT INTO KDCLI (C_NUMERO,C_EMPRESA,C_RIESGO,C_IMPAGADO) VALUES (1,'BAR',0,0)"));
        // Three invoices: three entries of the transfer file, in this order.
        for (int n = 1; n <= 3; ++n)
            Executa(L("INSERT INTO KDFAC (F_CANAL,F_SERIE,F_NUM_FAC,F_FECH_FAC,F_STATUS,F_NUM_CLI,F_SBC_CLPR,F_NOM_CLPR,"
                      "F_B_IMPO1,F_T_IVA1,F_IMP_IVA1,F_IMP_IVA,F_IMP_DEP1,F_TOTAL,F_FOR_PAGO) VALUES "
                      "('C','A',:n,:d,1,1,43000001,'BAR',100,21,21,21,100,121,'0100000')"),
                    {{L("n"), n}, {L("d"), QDate(2026, 3, 9 + n)}});
        const QString e = CreaEmpresaComptabilitat(context, L("2026"), L("0009"), QDate(2026, 1, 1), jx);
        ASSERT_TRUE(e.isEmpty()) << e.toStdString();
    }
    void TearDown() override
    {
        jx.Close();
        context.EsborraBDEmpresa(L("JX"), L("2026"), L("0009"));
        EmpresaProva::TearDown();
    }
    using EmpresaProva::Executa;
    int JX(const char* sql)
    {
        dal::Query q(jx, L(sql));
        if (!q.Open()) {
            ADD_FAILURE() << sql;
            return -1;
        }
        int n = 0;
        for (; !q.Eof(); q.Next())
            n += q.Value(0).toInt();
        q.Close();
        jx.Commit();
        return n;
    }
    dal::Connection jx;
};

// The run as the transfer dialog makes it, under the operation-in-progress window with its cancel
// button. The user presses Cancel while the entries of parPremuts (counted from 1) are posted; the
// questions that follow are answered with parRespostes.
struct Cas {
    const char* nom;
    QList<int> premuts;
    QStringList respostes;
    int assentaments;         // entries posted
    QList<int> traspassades;  // invoices marked transferred
    bool cancelat;
};

TEST_P(CancelComptabilitzacio, CancelAsksFirstAndKeepsWhatWasPosted)
{
    const Cas casos[] = {
        {"no, then yes: two entries posted", {1, 2}, {L("No"), L("Si")}, 2, {1, 2}, true},
        {"yes at once: the first entry only", {1}, {L("Si")}, 1, {1}, true},
        {"no: everything posted", {2}, {L("No")}, 3, {1, 2, 3}, false},
    };
    for (const Cas& c : casos) {
        SCOPED_TRACE(c.nom);
        Executa(L("UPDATE KDFAC SET F_STATUS=1"));
        for (const char* t : {"DELETE FROM JXASS", "DELETE FROM JXASC", "DELETE FROM JXVEV", "DELETE FROM JXVEC"})
            ASSERT_TRUE(jx.ExecSQL(L(t))) << t;
        jx.Commit();

        TKDCNCNF proces;
        tZ72ParemetresProces p;
        p.Thread = &context;
        p.Opcions.fPosaValorOpcio(L("DestinoContabilizacion"), L("9998"));
        p.Opcions.fPosaValorOpcio(L("NumeroEmpresaDRAVIK"), L("0009"));
        p.Opcions.fPosaValorOpcio(L("{ResultadoDialogoConfirmacion}"), L("mryes"));
        p.Opcions.fPosaValorOpcio(L("FacturasVentasSN"), L("S"));
        p.Opcions.fPosaValorOpcio(L("ContabilizarConFechaDocumento"), L("N"));
        p.Opcions.fPosaValorOpcio(L("FechaContabilizacion"), QDate(2026, 3, 31));
        RespostesMissatges respostes(c.respostes, L("No"));
        QTemporaryDir temporal;
        const QByteArray tmpdir = qgetenv("TMPDIR");
        qputenv("TMPDIR", temporal.path().toLocal8Bit());
        const auto restaura = qScopeGuard([&] { qputenv("TMPDIR", tmpdir); });
        int entrada = 0;
        const bool acabat = ExecutaOperacioEnProcesAmbOpcions(L("Traspaso"), QVariant(), 1, tZ72Opcions(), [&](TZ72OENPRF& f) {
            // The progress moves once per entry, after the question for it: the user presses
            // Cancel there, so the next entry asks.
            QObject::connect(f.ProgressBar, &QProgressBar::valueChanged, &f, [&](int v) {
                if (v > 0 && c.premuts.contains(++entrada))
                    f.PremCancelar();
            });
            proces.ExecutaProces(p);
        });
        EXPECT_EQ(acabat, !c.cancelat);
        EXPECT_TRUE(respostes.Respostos());
        const QStringList preguntes = respostes.Textos.filter(L("¿Cancelar"));
        ASSERT_EQ(preguntes.size(), c.respostes.size()) << respostes.Textos.join(u'|').toStdString();
        for (const QString& t : preguntes)
            EXPECT_EQ(t, L("¿Cancelar la recepción del traspaso?"));

        // Each posted entry whole and balanced; nothing of the entries left unread.
        EXPECT_EQ(JX("SELECT 1 FROM JXASS GROUP BY A_CODIGOBD, A_NUM_DOCE, A_NUM_DOCS, A_NUM_DOCN"), c.assentaments);
        EXPECT_EQ(JX("SELECT COUNT(*) FROM JXASS"), 3 * c.assentaments);
        EXPECT_EQ(JX("SELECT 1 FROM JXASS GROUP BY A_CODIGOBD, A_NUM_DOCE, A_NUM_DOCS, A_NUM_DOCN "
                     "HAVING SUM(CASE WHEN A_DEB_HAB='D' THEN A_IMPORTE ELSE -A_IMPORTE END) <> 0"),
                  0);
        QList<int> traspassades;
        dal::Query q(Empresa(), L("SELECT F_NUM_FAC FROM KDFAC WHERE F_STATUS<>1 ORDER BY F_NUM_FAC"));
        ASSERT_TRUE(q.Open());
        for (; !q.Eof(); q.Next())
            traspassades << q.Value(0).toInt();
        q.Close();
        EXPECT_EQ(traspassades, c.traspassades);
        // A cancelled posting says so and what it posted; a whole one says what it posted. The
        // work file is gone either way.
        const QString fet = QStringLiteral("Se han contabilizado %1 asientos").arg(c.assentaments);
        if (c.cancelat) {
            EXPECT_EQ(p.Resultat, rp_ContinuaPreguntes);
            EXPECT_TRUE(p.DialegDescripcio.toString().contains(fet)) << p.DialegDescripcio.toString().toStdString();
        } else {
            EXPECT_EQ(p.Resultat, rp_Ok) << p.DialegDescripcio.toString().toStdString();
            EXPECT_TRUE(respostes.Textos.last().contains(fet)) << respostes.Textos.join(u'|').toStdString();
        }
        EXPECT_EQ(QDir(temporal.path()).entryList(QDir::Files), QStringList());
    }
}

EMPRESA_PROVA_MOTORS(CancelComptabilitzacio);

}  // namespace
