-- Keeps a text replacement sent from the record form's settings popup: where the back office
-- finds :field_value (a % in it stands for any text), it puts :new_text. The latest pair for a
-- text replaces the one before.
-- :now, the client's clock (yyyy-MM-dd HH:mm:ss, local time), stamps what it writes.
INSERT INTO bo_text_replacement (old_text, new_text, sent_at)
VALUES (CAST(:field_value AS TEXT), CAST(:new_text AS TEXT), :now)
ON CONFLICT (old_text) DO UPDATE SET new_text = excluded.new_text, sent_at = excluded.sent_at
