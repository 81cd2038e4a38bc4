// A park whose transaction commits and whose link drops at the very next statement: the table is
// stored, and this terminal, connected again, must take it back as its own, not as a table another
// terminal opened meanwhile.
#include "EstacioProva.h"
#include "VendaTPVProva.h"
#include "Z72.Core.BDLock.h"
#include "Z72.Core.Data.h"
#include "Z72.Operacions.IdentificaUsuari_B.h"

#include <QScopeGuard>

#include <gtest/gtest.h>

namespace {

QString S(const char* t)
{
    return QString::fromUtf8(t);
}

class AparcarIConnexioPerduda : public VendaTPVProva {
protected:
    tVQTPC_Dades& m() { return *fDades; }
    int N(const QString& sql) { return Valor(sql).toInt(); }
    QStringList LiniesTaula(int parTaula)
    {
        QStringList r;
        dal::Query q(Empresa(), S("SELECT L.V_CODIGO FROM KDTPL L JOIN KDTPV V ON V.V_NUM_CAP=L.V_NUM_CAP "
                                  "WHERE V.V_MESA=:M ORDER BY L.V_LINEA"));
        q.SetParam(S("M"), parTaula);
        EXPECT_TRUE(q.Open()) << q.LastError().message.toStdString();
        for (; !q.Eof(); q.Next())
            r << q.Value(0).toString().trimmed();
        return r;
    }
};

// Table 11, open and locked here with a line, moves to table 12: the move commits, and the
// session is ended by an administrator at the next statement (the table map's repaint of table
// 11). The step meets the closed connection sooner or later; after Sí, the lock is taken back with
// no word of another terminal and the step may be given again; the model is on table 12 as stored,
// and the park given again stores table 12 once, with its line, and nothing on table 11.
TEST_P(AparcarIConnexioPerduda, ALinkLostRightAfterTheMoveCommitsTakesTheTableBackAsThisTerminalStoredIt)
{
    m().pTaula = S("11");
    m().DadesEmpresa.TipusOperacio = etdTPV_Factura;
    m().DadesEmpresa.SerieFactura = S("A");
    ASSERT_TRUE(Entra(0, S("A1"), S("2")));
    m().PeuCalculaTotals();
    m().FerGravaDocument(etOcupat, 11, 2);
    bool continua = false;
    ASSERT_TRUE(m().BloquejaPerDocumentAparcat(continua));
    const QString id = m().Bloqueig->LockedID();
    const int numero = m().DocumentAparcat.Capcalera.V_NUM_CAP;
    QStringList perduts;
    m().OnBloqueigPerdut = [&](const QString& parId) { perduts << parId; };

    bool acabada = false;
    const auto neteja = qScopeGuard([] { tVQTPC_B::OnRefrescaTaula = nullptr; });
    tVQTPC_B::OnRefrescaTaula = [&](int parTaula) {
        if (parTaula != 11 || acabada)
            return;
        acabada = true;
        empresaprova::AltraEstacio administrador(Empresa());
        administrador.AcabaSessioEmpresa();
    };
    m().pTaula = S("12");
    try {
        m().FerGravaDocument(etOcupat, 12, 2);
    } catch (const std::exception&) {
        // The lost link, at the read after the commit or at a later one: the step failed there.
    }
    ASSERT_TRUE(acabada);
    tVQTPC_B::OnRefrescaTaula = nullptr;
    // The connection knows the link is gone, whichever statement the step met it at.
    EXPECT_FALSE(Empresa().ExecSQL(EsMySQL() ? S("SELECT 1") : S("SELECT 1 FROM RDB$DATABASE")));
    ASSERT_TRUE(ConnexioSessioTancada());

    HooksSessio() = tZ72HooksSessio();
    QStringList preguntes;
    HooksSessio().PreguntaReconnecta = [&](const QString& text) {
        preguntes << text;
        return true;
    };
    QString motiu;
    bool repetible = false;
    EXPECT_TRUE(OfereixReconnexioConnexioTancada(&motiu, &repetible)) << motiu.toStdString();
    HooksSessio() = tZ72HooksSessio();
    EXPECT_EQ(preguntes.size(), 1);
    EXPECT_TRUE(perduts.isEmpty()) << perduts.join(S(" / ")).toStdString();
    EXPECT_TRUE(repetible);
    ASSERT_TRUE(m().Bloqueig);
    EXPECT_TRUE(m().Bloqueig->HiHaAlgunBloqueig());
    EXPECT_EQ(m().Bloqueig->LockedID(), id);
    EXPECT_EQ(m().DocumentAparcat.Capcalera.V_NUM_CAP, numero);
    EXPECT_EQ(m().DocumentAparcat.Capcalera.V_MESA, 12);
    EXPECT_FALSE(m().DocumentCanviatPerAltreTerminal());
    EXPECT_EQ(LiniesTaula(12), QStringList{S("A1")});
    EXPECT_TRUE(LiniesTaula(11).isEmpty());

    m().PeuCalculaTotals();
    m().FerGravaDocument(etOcupat, 12, 2);
    EXPECT_EQ(LiniesTaula(12), QStringList{S("A1")});
    EXPECT_EQ(N(S("SELECT COUNT(*) FROM KDTPV WHERE V_MESA=12")), 1);
    EXPECT_EQ(N(S("SELECT COUNT(*) FROM KDTPV WHERE V_MESA=11")), 0);
    m().DesBloquejaPerDocumentAparcat();
}

EMPRESA_PROVA_SERVIDORS(AparcarIConnexioPerduda);

}  // namespace
