#include "Z72.TPV.TarjaUrbana.h"

#include "Z72.Util.Paths.h"
#include "Z72.Util.Secrets.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSettings>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslSocket>
#include <QTimer>
#include <QUrl>

namespace {

std::unique_ptr<tZ72TarjaFidelitzacio>& PasarelaFidelitzacioActiva()
{
    static std::unique_ptr<tZ72TarjaFidelitzacio> pasarela;
    return pasarela;
}

int gTempsEspera = 30000;

const QString kSeccio = QStringLiteral("TarjaUrbana/");
const QString kDadesClauAplicacio = QStringLiteral("Z72DISPOSITIUS.INI:TarjaUrbana/ClauAplicacio");

QString FitxerConfiguracio() { return LocalPath(QStringLiteral("Z72DISPOSITIUS.INI")); }

bool ModeProves()
{
    if (!QCoreApplication::instance())
        return false;
    for (const QString& a : QCoreApplication::arguments())
        if (a.toUpper() == QLatin1String("/TESTURBANA"))
            return true;
    return false;
}

// A balance in cents as text (possibly with a point) read as an amount; never below zero.
Money SaldoDeCentims(const QJsonValue& parValor)
{
    const QString text = parValor.isDouble() ? QString::number(parValor.toDouble(), 'f', 4) : parValor.toString().trimmed();
    const qsizetype punt = text.indexOf(u'.');
    const QString enter = punt < 0 ? text : text.left(punt);
    QString decimals = punt < 0 ? QString() : text.mid(punt + 1);
    decimals = (decimals + QStringLiteral("0000")).left(4);
    bool ok1 = false, ok2 = false;
    const qint64 e = enter.toLongLong(&ok1);
    const qint64 d = decimals.toLongLong(&ok2);
    if (!ok1 || !ok2)
        return Money();
    const bool negatiu = text.startsWith(u'-');
    // Cents with four decimals, divided by 100: units of 1/10,000 of the currency are cents * 100.
    qint64 unitats = (negatiu ? -e : e) * 10000 + d;
    unitats = unitats / 100;
    const Money m = Money::fromUnits(negatiu ? -unitats : unitats);
    return m < Money() ? Money() : m;
}

}  // namespace

void SetTempsEsperaTarjaUrbana(int parMs) { gTempsEspera = parMs > 0 ? parMs : 30000; }

QString ClauAplicacioTarjaUrbana()
{
    QSettings ini(FitxerConfiguracio(), QSettings::IniFormat);
    const QString desat = ini.value(kSeccio + QStringLiteral("ClauAplicacio")).toString().trimmed();
    if (desat.isEmpty())
        return QString();
    if (!EsSecretXifrat(desat)) {
        // A key the administrator wrote into the file by hand: used, and stored encrypted at once.
        GravaClauAplicacioTarjaUrbana(desat);
        return desat;
    }
    return DesxifraSecret(desat, kDadesClauAplicacio);
}

bool GravaClauAplicacioTarjaUrbana(const QString& parClau)
{
    const QString xifrat = parClau.isEmpty() ? QString() : XifraSecret(parClau, kDadesClauAplicacio);
    if (!parClau.isEmpty() && xifrat.isEmpty())
        return false;
    QSettings ini(FitxerConfiguracio(), QSettings::IniFormat);
    ini.setValue(kSeccio + QStringLiteral("ClauAplicacio"), xifrat);
    ini.sync();
    return ini.status() == QSettings::NoError;
}

QByteArray CosVendaTarjaUrbana(Money parTotal, Money parPagat)
{
    return "import=" + CentimsText(parTotal).toLatin1() + "&evs_pagats=" + CentimsText(parPagat).toLatin1();
}

tZ72TarjaFidelitzacio* tZ72TarjaFidelitzacio::RetornaClassePasarelaAUsar()
{
    auto& activa = PasarelaFidelitzacioActiva();
    if (activa)
        return activa.get();
    for (int i = 0; i < 6 && !activa; ++i) {
        auto p = EnumeraClassePasarela(i);
        if (p->TestInstalat() == tNo_Inicialitzat && p->UsuariActivat() && p->Inicialitza())
            activa = std::move(p);
    }
    return activa.get();
}

std::unique_ptr<tZ72TarjaFidelitzacio> tZ72TarjaFidelitzacio::EnumeraClassePasarela(int parNumero)
{
    if (parNumero < 0 || parNumero > 5)
        return nullptr;
    return std::make_unique<tZ72TarjaFidelitzacioTarjaUrbana>(parNumero + 1);
}

void tZ72TarjaFidelitzacio::Finalitza() { PasarelaFidelitzacioActiva().reset(); }

bool tZ72TarjaFidelitzacioTarjaUrbana::Inicialitza()
{
    // The secure transfer these services need is the system's TLS library.
    if (QSslSocket::supportsSsl())
        return true;
    MissatgeDispositiu(TexteDispositiu(6967), tmdError, BotoDispositiuOK, QVariant(LangTitolNomTarjeta()));
    return false;
}

bool tZ72TarjaFidelitzacioTarjaUrbana::UsuariActivat() const
{
    return ValorUsuariDispositiu(QStringLiteral("U_LTF_COD")).trimmed().toUpper() == Codi();
}

QString tZ72TarjaFidelitzacioTarjaUrbana::fURL() const
{
    QSettings ini(FitxerConfiguracio(), QSettings::IniFormat);
    const QString clau = ModeProves() ? QStringLiteral("URLProves") : QStringLiteral("URL%1").arg(fNumero, 2, 10, QLatin1Char('0'));
    QString url = ini.value(kSeccio + clau).toString().trimmed();
    while (url.endsWith(u'/'))
        url.chop(1);
    // Only a secure address: the shop's key and the customers' data never travel in the clear.
    if (!url.startsWith(QLatin1String("https://"), Qt::CaseInsensitive))
        return QString();
    return url;
}

tZ72TarjaFidelitzacioTarjaUrbana::Resposta tZ72TarjaFidelitzacioTarjaUrbana::Peticio(const QByteArray& parMetode,
                                                                                  const QString& parCami,
                                                                                  const QByteArray& parCos)
{
    Resposta r;
    const QString base = fURL();
    if (base.isEmpty()) {
        RegistraDispositiu(QStringLiteral("Tarjeta urbana %1: falta la dirección segura (https) del servicio.").arg(Codi()));
        return r;
    }
    const QUrl url(base + parCami, QUrl::StrictMode);
    if (!url.isValid())
        return r;
    QNetworkRequest peticio(url);
    peticio.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/x-www-form-urlencoded"));
    peticio.setRawHeader("Accept", "application/json");
    peticio.setRawHeader("X-App-Key", ClauAplicacioTarjaUrbana().toUtf8());
    peticio.setRawHeader("X-Shop-Key", LlegeixConfiguracioSecreta(QStringLiteral("U_LTF_CFG")).trimmed().toUtf8());
    QSslConfiguration ssl = QSslConfiguration::defaultConfiguration();
    ssl.setPeerVerifyMode(QSslSocket::VerifyPeer);
    ssl.setProtocol(QSsl::SecureProtocols);
    QSettings ini(FitxerConfiguracio(), QSettings::IniFormat);
    const QString ca = ini.value(kSeccio + QStringLiteral("FitxerCA")).toString().trimmed();
    if (!ca.isEmpty()) {
        const QList<QSslCertificate> certificats = QSslCertificate::fromPath(ca, QSsl::Pem);
        if (certificats.isEmpty())
            RegistraDispositiu(QStringLiteral("Tarjeta urbana: no se puede leer el fichero de certificados ") + ca);
        ssl.addCaCertificates(certificats);
    }
    peticio.setSslConfiguration(ssl);
    peticio.setTransferTimeout(gTempsEspera);

    QNetworkAccessManager xarxa;
    QNetworkReply* resposta = xarxa.sendCustomRequest(peticio, parMetode, parCos);
    QEventLoop bucle;
    QObject::connect(resposta, &QNetworkReply::finished, &bucle, &QEventLoop::quit);
    if (!resposta->isFinished())
        bucle.exec(QEventLoop::ExcludeUserInputEvents);
    const QVariant estat = resposta->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (estat.isValid())
        r.Estat = estat.toInt();
    r.Cos = resposta->readAll();
    if (resposta->error() != QNetworkReply::NoError && !estat.isValid()) {
        r.Estat = -1;
        RegistraDispositiu(QStringLiteral("Tarjeta urbana %1: ").arg(Codi()) + resposta->errorString());
    }
    delete resposta;
    return r;
}

void tZ72TarjaFidelitzacioTarjaUrbana::ConsultaTarja()
{
    fErrorCode = 0;
    const QString id = fOpcions.fBuscaValorOpcio(QStringLiteral("ID")).toString();
    const bool esTarja = id.startsWith(u'#');
    const QString cami = esTarja ? QStringLiteral("/targeta/") + QString::fromLatin1(QUrl::toPercentEncoding(id.mid(1)))
                                 : QStringLiteral("/client/") + QString::fromLatin1(QUrl::toPercentEncoding(id.toUpper()));
    const Resposta r = Peticio("GET", cami);
    if (r.Estat != 200) {
        fErrorCode = r.Estat;
        return;
    }
    const QJsonObject o = QJsonDocument::fromJson(r.Cos).object();
    tZ72Opcions nou;
    nou.fPosaValorOpcio(QStringLiteral("ID"), id);
    nou.fPosaValorOpcio(QStringLiteral("nif"), o.value(QStringLiteral("nif")).toString());
    nou.fPosaValorOpcio(QStringLiteral("nom"), QString());
    nou.fPosaValorOpcio(QStringLiteral("cognom1"), QString());
    nou.fPosaValorOpcio(QStringLiteral("cognom2"), QString());
    nou.fPosaValorOpcio(QStringLiteral("saldo"), QVariant::fromValue(Money()));
    const QString tipus = o.value(QStringLiteral("tipus")).toString();
    nou.fPosaValorOpcio(QStringLiteral("es_regal"), tipus == QLatin1String("regal") ? QStringLiteral("S") : QStringLiteral("N"));
    nou.fPosaValorOpcio(QStringLiteral("es_verge"), tipus == QLatin1String("verge") ? QStringLiteral("S") : QStringLiteral("N"));
    if (!esTarja) {
        nou.fPosaValorOpcio(QStringLiteral("nom"), o.value(QStringLiteral("nom")).toString());
        nou.fPosaValorOpcio(QStringLiteral("cognom1"), o.value(QStringLiteral("cognom1")).toString());
        nou.fPosaValorOpcio(QStringLiteral("cognom2"), o.value(QStringLiteral("cognom2")).toString());
        nou.fPosaValorOpcio(QStringLiteral("saldo"), QVariant::fromValue(SaldoDeCentims(
                                                         o.value(QStringLiteral("targeta")).toObject().value(QStringLiteral("saldo")))));
    } else {
        nou.fPosaValorOpcio(QStringLiteral("saldo"), QVariant::fromValue(SaldoDeCentims(o.value(QStringLiteral("saldo")))));
    }
    if (tipus == QLatin1String("regal")) {
        nou.fPosaValorOpcio(QStringLiteral("nom"), TexteDispositiu(6963));
    } else if (esTarja && !nou.fBuscaValorOpcio(QStringLiteral("nif")).toString().isEmpty()) {
        const Resposta titular = Peticio(
            "GET", QStringLiteral("/client/")
                       + QString::fromLatin1(QUrl::toPercentEncoding(nou.fBuscaValorOpcio(QStringLiteral("nif")).toString())));
        if (titular.Estat == 200) {
            const QJsonObject t = QJsonDocument::fromJson(titular.Cos).object();
            nou.fPosaValorOpcio(QStringLiteral("nom"), t.value(QStringLiteral("nom")).toString());
            nou.fPosaValorOpcio(QStringLiteral("cognom1"), t.value(QStringLiteral("cognom1")).toString());
            nou.fPosaValorOpcio(QStringLiteral("cognom2"), t.value(QStringLiteral("cognom2")).toString());
        }
    }
    fOpcions = nou;
}

bool tZ72TarjaFidelitzacioTarjaUrbana::ConsultaSaldoFidelitzacioAUsar(bool parTactil, Money& parSaldo)
{
    const QString titol = TexteDispositiu(LangTitolNomTarjeta());
    for (;;) {
        parSaldo = Money();
        fOpcions.fPosaValorOpcio(QStringLiteral("ID"), QString());
        if (!HooksCobrament().IdentificaTarjaUrbana) {
            MissatgeDispositiu(TexteDispositiu(6968), tmdError, BotoDispositiuOK, QVariant(titol));
            return false;
        }
        const std::optional<QString> id = HooksCobrament().IdentificaTarjaUrbana(titol, parTactil);
        if (!id)
            return false;
        if (id->trimmed().isEmpty())
            return false;
        fOpcions.fPosaValorOpcio(QStringLiteral("ID"), id->trimmed());
        ExecutaOperacioDispositiu(QVariant(titol), QVariant(6953), false, [this](tZ72ProgresDispositiu&) { ConsultaTarja(); });
        if (fErrorCode == 0 && fOpcions.fBuscaValorOpcio(QStringLiteral("es_verge")).toString() == QLatin1String("S")) {
            MissatgeDispositiu(TexteDispositiu(6964) + u' ' + EmmascaraTarja(id->trimmed()), tmdError, BotoDispositiuOK,
                               QVariant(titol));
            fErrorCode = -1;
            return false;
        }
        int text = 0;
        switch (fErrorCode) {
        case 404: text = 6954; break;
        case 403: text = 6955; break;
        case 401: text = 6956; break;
        case 422: text = 6958; break;
        case 500: text = 6959; break;
        case -1: text = 6957; break;
        default: break;
        }
        if (text)
            MissatgeDispositiu(TexteDispositiu(text), tmdError, BotoDispositiuOK, QVariant(titol));
        if (fErrorCode == 404)
            continue;
        if (fErrorCode != 0)
            return false;
        fOpcions.fPosaValorOpcio(QStringLiteral("titol"), titol);
        const int r = HooksCobrament().SaldoTarjaUrbana ? HooksCobrament().SaldoTarjaUrbana(fOpcions) : RespostaCancel;
        if (r == RespostaSi)
            parSaldo = fOpcions.fBuscaValorOpcio(QStringLiteral("saldo")).value<Money>();
        return r == RespostaOK || r == RespostaSi || r == RespostaNo;
    }
}

tZ72TarjaCreditResultatCobrament tZ72TarjaFidelitzacioTarjaUrbana::CobraTarja(Money parImport, Money parTotal,
                                                                               const QString& parReferencia,
                                                                               QString& parAutoritzacio)
{
    Q_UNUSED(parReferencia);
    parAutoritzacio.clear();
    const QString id = fOpcions.fBuscaValorOpcio(QStringLiteral("ID")).toString();
    if (id.isEmpty())
        return tZ72tcrc_Error;
    const QString cami = id.startsWith(u'#')
                             ? QStringLiteral("/venda/targeta/") + QString::fromLatin1(QUrl::toPercentEncoding(id.mid(1)))
                             : QStringLiteral("/venda/client/") + QString::fromLatin1(QUrl::toPercentEncoding(id.toUpper()));
    const Resposta r = Peticio("POST", cami, CosVendaTarjaUrbana(parTotal, parImport));
    if (r.Estat >= 200 && r.Estat < 300) {
        fErrorCode = 0;
        fOpcions.fPosaValorOpcio(QStringLiteral("ID"), QString());
        return tZ72tcrc_Autoritzada;
    }
    fErrorCode = r.Estat;
    const QString titol = TexteDispositiu(LangTitolNomTarjeta());
    QString text;
    if (r.Estat == -1)
        text = TexteDispositiu(6957);
    else if (r.Estat == 422)
        text = TexteDispositiu(6962).replace(QLatin1String("%s"), titol);
    else
        text = QStringLiteral("Error ") + QString::number(r.Estat);
    MissatgeDispositiu(text, tmdError, BotoDispositiuOK, QVariant(titol));
    return tZ72tcrc_Error;
}
