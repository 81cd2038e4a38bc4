/*
 * Defines the questions of a customer's records listing, supplies their default answers and turns
 * the answers into SQL conditions for the report. The names "Cliente" and "Bajas" tie the steps
 * together: DefineixPreguntes sets them, RespostesPerDefecte stores values under them and Previ
 * looks them up. CreaDocument loads the report format and attaches Previ as a hook, which writes
 * the conditions into the report's options.
 */
#include "KD.Llistes.Registres.KDRGCL.h"

#include "KD.Clients.Regles.h"
#include "Llistats.Motor.Document.h"
#include "Llistats.Motor.Fitxer.h"
#include "Z72.Llistats.ArxiuMasters.h"
#include "Z72.Controls.Idioma.h"

namespace {

QString Text(int id, const char* reserva) { return TextIdiomaOReserva(id, QString::fromUtf8(reserva)); }

// Case and surrounding blanks are ignored, so "s " counts as yes; any other value leads to the
// form that asks for the customer.
bool CridatDesDelClient(const tZ72Opcions& o)
{
    return o.fBuscaValorOpcio(QStringLiteral("CridatDesdeManteniment")).toString().trimmed().toUpper()
           == QLatin1String("S");
}

}  // namespace

QList<tKDPreguntaLlista> tKDRGCL_B::DefineixPreguntes(tZ72DadesDeThread* parThread, const tZ72Opcions& parOpcionsConstants)
{
    Q_UNUSED(parThread);
    QList<tKDPreguntaLlista> p;
    // Both branches below use this checkbox, at different places in the list. It starts at "S", so
    // records with a G_F_BAJA date are included unless the user changes it.
    const auto casella = [] {
        tKDPreguntaLlista c;
        c.Tipus = tKDPreguntaLlista::Casella;
        c.Nom = QStringLiteral("Bajas");
        c.Text = TextBaixesRegistres;
        c.Valors = QStringLiteral("S$N");
        c.Valor = QStringLiteral("S");
        return c;
    };
    tKDPreguntaLlista titol;
    titol.Tipus = tKDPreguntaLlista::Titol;
    titol.Text = TextTitolRegistres;
    titol.Color = ColorMarcsClients;
    if (CridatDesDelClient(parOpcionsConstants)) {
        tKDPreguntaLlista info;
        info.Tipus = tKDPreguntaLlista::Informacio;
        info.Text = 32035;
        info.TextExtra = Text(32035, "Cliente") + u' '
                         + parOpcionsConstants.fBuscaValorOpcio(QStringLiteral("Numero_Cliente")).toString() + u'\r'
                         + parOpcionsConstants.fBuscaValorOpcio(QStringLiteral("Descripcion")).toString();
        info.Color = ColorMarcsClients;
        tKDPreguntaLlista client;
        client.Tipus = tKDPreguntaLlista::Constant;
        client.Nom = QStringLiteral("Cliente");
        // A blank or non-numeric number becomes 0, which Previ treats as a real filter
        // (G_NUM_CLI=0), so it does not widen the listing to all customers.
        client.Valor = parOpcionsConstants.fBuscaValorOpcio(QStringLiteral("Numero_Cliente")).toString().trimmed().toInt();
        p << info << titol << casella() << client;
    } else {
        tKDPreguntaLlista client;
        client.Tipus = tKDPreguntaLlista::PreguntaClient;
        client.Nom = QStringLiteral("Cliente");
        client.Text = TextClientRegistres;
        p << titol << client << casella();
    }
    return p;
}

tZ72Opcions tKDRGCL_B::RespostesPerDefecte(tZ72DadesDeThread* parThread, const tZ72Opcions& parOpcionsConstants)
{
    tZ72Opcions r;
    // Titles and information lines have no name and are skipped; the constant customer has one, so
    // it reaches the answers without being asked.
    for (const tKDPreguntaLlista& p : DefineixPreguntes(parThread, parOpcionsConstants))
        if (!p.Nom.isEmpty())
            r.fPosaValorOpcio(p.Nom, p.Valor);
    return r;
}

bool tKDRGCL_B::Previ(tLLComponent& parDocument, const tZ72Opcions& parRespostes)
{
    // Components other than a report pass unchanged, since the conditions are set on a report's
    // options.
    auto* informe = dynamic_cast<tLLInforme*>(&parDocument);
    if (!informe)
        return true;
    const bool baixes =
        parRespostes.fBuscaValorOpcio(QStringLiteral("Bajas")).toString().trimmed().toUpper() == QLatin1String("S");
    QString client = parRespostes.fBuscaValorOpcio(QStringLiteral("Cliente")).toString().trimmed();
    // With no customer given, this always-true condition fills the place of the filter. Customer
    // 42 would give (G_NUM_CLI=42), and text such as "42x" returns false before either option is
    // set.
    QString condicioClient = QStringLiteral("(1=1)");
    if (!client.isEmpty()) {
        // The answer reaches the statement only as a whole number.
        bool ok = false;
        const int numero = client.toInt(&ok);
        if (!ok)
            return false;
        condicioClient = QStringLiteral("(G_NUM_CLI=%1)").arg(numero);
    }
    informe->Opcions.fPosaValorOpcio(QStringLiteral("Expresion_Baja"),
                                     baixes ? QStringLiteral("(1=1)") : QStringLiteral("(G_F_BAJA IS NULL)"));
    informe->Opcions.fPosaValorOpcio(QStringLiteral("Expresion_Cliente"), condicioClient);
    return true;
}

std::unique_ptr<tLLDocument> tKDRGCL_B::CreaDocument(tZ72DadesDeThread* parThread, const tZ72Opcions& parRespostes)
{
    auto doc = std::make_unique<tLLDocument>();
    doc->ThreadZ72Ptr = parThread;
    // The report is the built-in format the report definitions run ("KDRGCL01").
    QByteArray format;
    // Null is returned when the format is not found or cannot be read, so the caller must check
    // the result before using it.
    if (!DonaLlistatMaster(QString::fromLatin1(NomLlistatRegistres), format) || !LlegeixDocumentLlistat(*doc, format, nullptr, true, nullptr))
        return nullptr;
    // The answers are captured by copy because the hook can run after this call has returned, when
    // the caller's object may be gone.
    doc->Previ = [parRespostes](tLLComponent& c) { return tKDRGCL_B::Previ(c, parRespostes); };
    return doc;
}
