#include "KD.Llistes.Registres.KDRGCL.h"

#include "KD.Clients.Regles.h"
#include "Llistats.Motor.Document.h"
#include "Z72.Controls.Idioma.h"

namespace {

QString Text(int id, const char* reserva) { return TextIdiomaOReserva(id, QString::fromUtf8(reserva)); }

bool CridatDesDelClient(const tZ72Opcions& o)
{
    return o.fBuscaValorOpcio(QStringLiteral("CridatDesdeManteniment")).toString().trimmed().toUpper()
           == QLatin1String("S");
}

tLLEtiqueta* Etiqueta(tLLBanda* b, const QString& text, double left, double width, bool negreta = false)
{
    auto* e = b->Crea<tLLEtiqueta>();
    e->Textos = {text};
    e->LeftCm = left;
    e->TopCm = 0.1;
    e->WidthCm = width;
    e->HeightCm = 0.5;
    if (negreta)
        e->Fuente.Style = 1;
    return e;
}

tLLFormula* Formula(tLLBanda* b, const QString& formula, tLLTipoCampoFormula tipus, double left, double width)
{
    auto* f = b->Crea<tLLFormula>();
    f->Formula = formula;
    f->TipoCampo = tipus;
    f->LeftCm = left;
    f->TopCm = 0.05;
    f->WidthCm = width;
    f->HeightCm = 0.5;
    f->AnchuraAlExportar = int(width * 4);
    return f;
}

}  // namespace

QList<tKDPreguntaLlista> TKDRGCLF::DefineixPreguntes(tZ72DadesDeThread* parThread, const tZ72Opcions& parOpcionsConstants)
{
    Q_UNUSED(parThread);
    QList<tKDPreguntaLlista> p;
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

tZ72Opcions TKDRGCLF::RespostesPerDefecte(tZ72DadesDeThread* parThread, const tZ72Opcions& parOpcionsConstants)
{
    tZ72Opcions r;
    for (const tKDPreguntaLlista& p : DefineixPreguntes(parThread, parOpcionsConstants))
        if (!p.Nom.isEmpty())
            r.fPosaValorOpcio(p.Nom, p.Valor);
    return r;
}

bool TKDRGCLF::Previ(tLLComponent& parDocument, const tZ72Opcions& parRespostes)
{
    auto* informe = dynamic_cast<tLLInforme*>(&parDocument);
    if (!informe)
        return true;
    const bool baixes =
        parRespostes.fBuscaValorOpcio(QStringLiteral("Bajas")).toString().trimmed().toUpper() == QLatin1String("S");
    QString client = parRespostes.fBuscaValorOpcio(QStringLiteral("Cliente")).toString().trimmed();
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

std::unique_ptr<tLLDocument> TKDRGCLF::CreaDocument(tZ72DadesDeThread* parThread, const tZ72Opcions& parRespostes)
{
    auto doc = std::make_unique<tLLDocument>();
    doc->ThreadZ72Ptr = parThread;
    auto* inf = doc->Crea<tLLInforme>();
    inf->SQL = QStringLiteral("SELECT G_REGISTRO, G_NUM_CLI, C_EMPRESA, G_F_COMPRA, G_F_ALTA, G_F_BAJA FROM KDREG "
                              "LEFT JOIN KDCLI ON (KDCLI.C_NUMERO = KDREG.G_NUM_CLI) "
                              "WHERE [Expresion_Cliente] AND [Expresion_Baja] ORDER BY G_NUM_CLI, G_REGISTRO");
    inf->Papel.Tipo = tLLTP_DINA4;
    // The report starts with its detail band; the page header is added after it.
    tLLBanda* det = inf->Bandas->fGetBanda(0);

    tLLBanda* capcalera = inf->AfegeixBanda(tLLTB_CabeceraPagina);
    capcalera->HeightCm = 1.4;
    Etiqueta(capcalera, Text(TextTitolRegistres, "Registros de clientes"), 0, 12, true);
    tLLEtiqueta* c;
    c = Etiqueta(capcalera, Text(32209, "Registro"), 0, 4.5, true);
    c->TopCm = 0.8;
    c = Etiqueta(capcalera, Text(32035, "Cliente"), 4.7, 6.5, true);
    c->TopCm = 0.8;
    c = Etiqueta(capcalera, Text(32210, "F.Compra"), 11.4, 2.2, true);
    c->TopCm = 0.8;
    c = Etiqueta(capcalera, Text(32211, "F.Alta"), 13.7, 2.2, true);
    c->TopCm = 0.8;
    c = Etiqueta(capcalera, Text(32212, "F.Baja"), 16, 2.2, true);
    c->TopCm = 0.8;

    det->HeightCm = 0.6;
    Formula(det, QStringLiteral("G_REGISTRO"), tLLtcpCaracter, 0, 4.5);
    Formula(det, QStringLiteral("Str(G_NUM_CLI, 5) + ' ' + C_EMPRESA"), tLLtcpCaracter, 4.7, 6.5);
    Formula(det, QStringLiteral("G_F_COMPRA"), tLLtcpFecha, 11.4, 2.2);
    Formula(det, QStringLiteral("G_F_ALTA"), tLLtcpFecha, 13.7, 2.2);
    Formula(det, QStringLiteral("G_F_BAJA"), tLLtcpFecha, 16, 2.2);

    doc->Previ = [parRespostes](tLLComponent& c) { return TKDRGCLF::Previ(c, parRespostes); };
    return doc;
}
