-- Shows that the back office answers; the client runs it to check a connection.
SELECT 'pong' AS reply
