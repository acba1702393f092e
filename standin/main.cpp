#include "httpserver.h"
#include "standinservice.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <QTextStream>

#include <cstdio>

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("standin"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Stand-in of the web service on 127.0.0.1"));
    parser.addHelpOption();
    QCommandLineOption portOpt({QStringLiteral("p"), QStringLiteral("port")}, QStringLiteral("TCP port"),
                               QStringLiteral("port"), QStringLiteral("18080"));
    QCommandLineOption repliesOpt({QStringLiteral("r"), QStringLiteral("replies")},
                                  QStringLiteral("folder of the sample replies"), QStringLiteral("dir"),
                                  QStringLiteral(STANDIN_REPLIES_DIR));
    QCommandLineOption logOpt({QStringLiteral("l"), QStringLiteral("log")},
                              QStringLiteral("request log file (default: standard error)"), QStringLiteral("file"));
    parser.addOptions({portOpt, repliesOpt, logOpt});
    parser.process(app);

    Standin::StandinService service(parser.value(repliesOpt));
    QFile log;
    if (parser.isSet(logOpt)) {
        log.setFileName(parser.value(logOpt));
        if (!log.open(QIODevice::Append | QIODevice::Text)) {
            std::fprintf(stderr, "standin: cannot open log %s\n", qPrintable(log.fileName()));
            return 1;
        }
    } else {
        log.open(stderr, QIODevice::WriteOnly);
    }
    service.setLog(&log);

    Standin::HttpServer server;
    server.setHandler([&service, &log](const ZORVA::Server::ParsedRequest& request, const Standin::Responder& responder) {
        responder.send(service.handle(request));
        log.flush();
    });
    bool ok = false;
    const quint16 port = parser.value(portOpt).toUShort(&ok);
    if (!ok || !server.listen(QHostAddress::LocalHost, port)) {
        std::fprintf(stderr, "standin: cannot listen on 127.0.0.1:%s\n", qPrintable(parser.value(portOpt)));
        return 1;
    }
    service.setOwnAddress(QStringLiteral("http://127.0.0.1:%1").arg(server.port()));
    std::fprintf(stderr, "standin: listening on http://127.0.0.1:%u (demo account %s)\n", unsigned(server.port()),
                 qPrintable(service.demoPhone()));
    return app.exec();
}
