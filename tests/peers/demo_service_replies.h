#pragma once

#include <QByteArray>

// What the demo web API and the demo position service answer (backdesk-service-peers, and the
// tests that check the demo back office against them).
namespace demo_replies {

// Completions of damaged words; the client takes the first that starts with a word's known part.
inline const QByteArray WebApiReply =
    QByteArrayLiteral(R"({"results":[{"alternatives":[]},)"
                      R"({"alternatives":[{"value":"BERGMAN"},{"value":"BERGSTRÖM"}]},)"
                      R"({"alternatives":[{"value":"LANE"},{"value":"LAWN"}]}]})");

// The path of the web API's base address.
inline const char WebApiPath[] = "/complete";

// The session reply: its value is the third element down along first children.
inline const QByteArray SoapReplyA = QByteArrayLiteral(
    "<?xml version=\"1.0\" encoding=\"utf-8\"?>"
    "<soap:Envelope xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\"><soap:Body>"
    "<OpenSessionResponse xmlns=\"urn:backdesk:positions\">"
    "<OpenSessionResult>S-4711&amp;7</OpenSessionResult>"
    "</OpenSessionResponse></soap:Body></soap:Envelope>");

// The position list: the second child of the result holds the items; each item's children 3
// and 4 are its position, child 5 its label (a variant name, a blank, the place).
inline const QByteArray SoapReplyB = QByteArrayLiteral(
    "<?xml version=\"1.0\" encoding=\"utf-8\"?>"
    "<soap:Envelope xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\"><soap:Body>"
    "<ListPositionsResponse xmlns=\"urn:backdesk:positions\"><ListPositionsResult>"
    "<Count>6</Count><Positions>"
    "<Position><Code>1</Code><Name>North depot</Name><Kind>D</Kind>"
    "<Latitude>53.4808</Latitude><Longitude>-2.2426</Longitude><Label>STANDARD NORTH</Label>"
    "</Position>"
    "<Position><Code>2</Code><Name>East depot</Name><Kind>D</Kind>"
    "<Latitude>52.6309</Latitude><Longitude>1.2974</Longitude><Label>ECONOMY EAST</Label>"
    "</Position>"
    "<Position><Code>3</Code><Name>City store</Name><Kind>S</Kind>"
    "<Latitude>51.5072</Latitude><Longitude>-0.1276</Longitude><Label>PREMIUM CITY</Label>"
    "</Position>"
    "<Position><Code>4</Code><Name>West depot</Name><Kind>D</Kind>"
    "<Latitude>51.4545</Latitude><Longitude>-2.5879</Longitude><Label>REFURBISHED WEST</Label>"
    "</Position>"
    "<Position><Code>5</Code><Name>South yard</Name><Kind>Y</Kind>"
    "<Latitude>50.9097</Latitude><Longitude>-1.4044</Longitude><Label>ASSEMBLED SOUTH</Label>"
    "</Position>"
    "<Position><Code>6</Code><Name>Warehouse</Name><Kind>W</Kind>"
    "<Latitude>52.4862</Latitude><Longitude>-1.8904</Longitude><Label>SINGLEWAREHOUSE</Label>"
    "</Position>"
    "</Positions></ListPositionsResult></ListPositionsResponse></soap:Body></soap:Envelope>");

} // namespace demo_replies
