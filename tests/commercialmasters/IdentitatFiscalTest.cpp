// The company's own tax id and address as documents print them and as its Facturae files state
// them, each filled from the other page of the initial data, on a company of each engine.
#include "EmpresaProva.h"
#include "KD.Mestres.Comu.h"
#include "KD.Mestres.DadesInicials.h"

using empresaprova::EmpresaProva;

namespace {

class IdentitatFiscal : public EmpresaProva {
protected:
    QString Camp(const char* camp)
    {
        return PrimerValor(Empresa(), QStringLiteral("SELECT %1 FROM KDINI").arg(QLatin1String(camp))).toString().trimmed();
    }
};

TEST_P(IdentitatFiscal, EachPageFillsWhatTheOtherLacksAndKeepsWhatIsTyped)
{
    const struct {
        const char* Nom;
        const char* Nif;
        const char* NifImp;
        const char* Domicil;
        const char* DomImp;
        const char* NifEsperat;
        const char* DomicilEsperat;
    } casos[] = {
        {"a new company", "", "B12345678", "", "CALLE MAYOR 1", "B12345678", "CALLE MAYOR 1"},
        {"both typed keep their own", "A87654321", "B12345678", "PLAZA 2", "CALLE MAYOR 1", "A87654321", "PLAZA 2"},
        {"blanks count as empty", "   ", "B12345678", "  ", "CALLE MAYOR 1", "B12345678", "CALLE MAYOR 1"},
        {"nothing typed", "", "", "", "", "", ""},
        {"only the documents page typed", "A87654321", "", "PLAZA 2", "", "A87654321", "PLAZA 2"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.Nom);
        Executa("UPDATE KDINI SET I_NIF=:n, I_NIF_IMP=:ni, I_DOMICIL=:d, I_DOM_IMP=:di",
                {{"n", QString::fromUtf8(c.Nif)}, {"ni", QString::fromUtf8(c.NifImp)}, {"d", QString::fromUtf8(c.Domicil)},
                 {"di", QString::fromUtf8(c.DomImp)}});
        ASSERT_TRUE(CompletaIdentitatFiscal(Empresa()));
        EXPECT_EQ(Camp("I_NIF"), QString::fromUtf8(c.NifEsperat));
        EXPECT_EQ(Camp("I_DOMICIL"), QString::fromUtf8(c.DomicilEsperat));
        // The first page's own fields, which the Facturae file states, are never left blank by a
        // value typed on the documents page.
        const bool nifTypat = !QString::fromUtf8(c.NifImp).trimmed().isEmpty();
        const bool domTypat = !QString::fromUtf8(c.DomImp).trimmed().isEmpty();
        EXPECT_EQ(Camp("I_NIF_IMP"), nifTypat ? QString::fromUtf8(c.NifImp) : QString::fromUtf8(c.NifEsperat));
        EXPECT_EQ(Camp("I_DOM_IMP"), domTypat ? QString::fromUtf8(c.DomImp) : QString::fromUtf8(c.DomicilEsperat));
    }
}

}  // namespace

EMPRESA_PROVA_MOTORS(IdentitatFiscal);
