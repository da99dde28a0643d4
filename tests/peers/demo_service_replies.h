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

// The record form's location preview: the place it was asked for (the query's "place"), and
// the distance in metres from the depot that the form reads from data-distance. The distance is
// made up from the place's text, so that places fall into different categories.
inline const QByteArray PreviewPage = QByteArrayLiteral(R"(<!DOCTYPE html>
<html><head><meta charset="utf-8"><title>Location preview</title></head>
<body style="font-family: sans-serif">
<h1>Location preview</h1>
<p id="place"></p>
<p id="distance" data-distance="0"></p>
<script>
var place = new URLSearchParams(location.search).get('place') || '';
var metres = 0;
for (var i = 0; i < place.length; ++i) { metres = (metres * 31 + place.charCodeAt(i)) % 14500; }
metres += 500;
document.getElementById('place').textContent = place;
var distance = document.getElementById('distance');
distance.setAttribute('data-distance', String(metres));
distance.textContent = metres + ' m from the depot';
</script>
</body></html>
)");

// The page the record form's map link opens in the browser: the place it names.
inline const QByteArray MapPage = QByteArrayLiteral(R"(<!DOCTYPE html>
<html><head><meta charset="utf-8"><title>Demo map</title></head>
<body style="font-family: sans-serif">
<h1>Demo map</h1>
<p>The demo has no map of its own; a real deployment's map link opens its map at:</p>
<p id="place" style="font-weight: bold"></p>
<script>
document.getElementById('place').textContent = new URLSearchParams(location.search).get('q') || '';
</script>
</body></html>
)");

} // namespace demo_replies
